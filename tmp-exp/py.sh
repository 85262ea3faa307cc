tmp=$(mktemp -d); plugins=$tmp/data/gegl-0.4/plug-ins; mkdir -p $plugins $tmp/config $tmp/home
cp /src/build-debian13/modules/filters/*.so /src/build-debian13/modules/companions/*.so $plugins/
HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config timeout 300 gimp-console-3.0 -i -d -f --batch-interpreter=python-fu-eval -b "exec(open('/src/tmp-exp/py.py').read())" -b "Gimp.get_pdb().run_procedure('gimp-quit', [GObject.Value(GObject.TYPE_BOOLEAN, True)])" </dev/null 2>&1 | tail -40
