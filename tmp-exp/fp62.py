import array, subprocess, sys
pairs = [l.split(' || ') for l in open(sys.argv[1]).read().split('\n') if '||' in l]
open('fp.txt','w').write('\n'.join(x for p in pairs for x in p) + '\n')
subprocess.run([sys.argv[2] if len(sys.argv) > 2 else './render', 'fp.txt', 'fp.bin'], stderr=subprocess.DEVNULL)
a = array.array('f'); a.frombytes(open('fp.bin','rb').read())
n=96*64*4
for i,p in enumerate(pairs):
    A=a[2*i*n:(2*i+1)*n]; B=a[(2*i+1)*n:(2*i+2)*n]
    wa=max(abs(A[k]-B[k]) for k in range(3,n,4)); wc=max([abs(A[k]-B[k]) for k in range(n) if k%4!=3 and A[k-k%4+3]>0.02] or [0])
    print("%.5f %.5f  %s" % (wa, wc, p[1][:110]))
