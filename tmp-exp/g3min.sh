tmp=$(mktemp -d); mkdir -p $tmp/data/gegl-0.4/plug-ins $tmp/config $tmp/home
echo "gegl:dropshadow 7 7" > $tmp/ops.txt
HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config SX_GIMP_OPERATIONS=$tmp/ops.txt timeout 300 gimp-console-3.0 -i -d -f --batch-interpreter=python-fu-eval -b "exec(open('/src/tools/gimp-check/libgimp-check.py').read())" --quit </dev/null 2>&1 | grep -E "CRITICAL|libgimp"
echo ---
HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config timeout 300 gimp-console-3.0 -i -d -f --batch-interpreter=python-fu-eval -b "print(1)" --quit </dev/null 2>&1 | grep -E "CRITICAL"
