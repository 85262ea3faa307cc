set -u
tmp=$(mktemp -d); plugins=$tmp/data/gegl-0.4/plug-ins; mkdir -p $plugins $tmp/config $tmp/home
cp /src/build-debian13/modules/filters/*.so /src/build-debian13/modules/companions/*.so $plugins/
cc -O2 -shared -fPIC -o $plugins/sx-gimp-probe.so /src/tools/gimp-check/probe.c -I/src $(pkg-config --cflags --libs gegl-0.4 gmodule-2.0) -ldl -lm
HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config timeout 300 gimp-console-3.0 -i -d -f -b '(begin (gimp-message "waiting") (while #t (usleep 100000)))' </dev/null > $tmp/log 2>&1; echo rc=$?
cat $tmp/log | head -60
