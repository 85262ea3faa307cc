import sys, struct, array
a = array.array('f'); a.frombytes(open(sys.argv[1],'rb').read())
b = array.array('f'); b.frombytes(open(sys.argv[2],'rb').read())
lines = [l for l in open(sys.argv[3]).read().split('\n') if l]
n = 96*64*4
for i, l in enumerate(lines):
    A = a[i*n:(i+1)*n]; B = b[i*n:(i+1)*n]
    wa = max(abs(A[k]-B[k]) for k in range(3, n, 4))
    wc = max((abs(A[k]-B[k]) for k in range(n) if k % 4 != 3 and max(A[k - k%4 + 3], B[k-k%4+3]) > 0.02), default=0)
    print("%.5f %.5f  %s" % (wa, wc, l))
