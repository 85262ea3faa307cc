set -u
tmp=$(mktemp -d); plugins=$tmp/data/gegl-0.4/plug-ins; mkdir -p $plugins $tmp/config $tmp/home
cc -O2 -shared -fPIC -o $plugins/exp.so $1 -I/src $(pkg-config --cflags --libs gegl-0.4 gmodule-2.0) -ldl -lm
HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config timeout 300 ${GIMP:-gimp-console-3.0} -i -d -f -b '(begin (gimp-message "waiting") (while #t (usleep 100000)))' </dev/null > $tmp/log 2>&1
cat $tmp/log
