# Independent reference figures (bounding box, outline length in mm) of DXF
# drawings with ezdxf, for the import test tables. Run by hand: python3 reference_dxf.py FILE...
import sys, math, ezdxf
from ezdxf import disassemble, path as ezpath
SC={1:25.4,2:304.8,5:10.0}
for fn in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(fn)
    except Exception as e:
        print(fn, "ERR", e); continue
    f = SC.get(doc.header.get('$INSUNITS',0),1.0)
    hidden=set()
    for l in doc.layers:
        if l.is_frozen() or l.is_off(): hidden.add(l.dxf.name.upper())
    msp = doc.modelspace()
    total=0; xmin=ymin=1e300; xmax=ymax=-1e300; n=0
    kinds={}
    for e in disassemble.recursive_decompose(msp):
        t=e.dxftype()
        kinds[t]=kinds.get(t,0)+1
        if t not in ('LINE','CIRCLE','ARC','ELLIPSE','SPLINE','LWPOLYLINE','POLYLINE'): continue
        if t=='POLYLINE' and (e.is_poly_face_mesh or e.is_polygon_mesh): continue
        if e.dxf.layer.upper() in hidden: continue
        try:
            p = ezpath.make_path(e)
        except Exception as ex:
            print("skip",t,ex); continue
        pts=list(p.flattening(0.0005))
        for a,b in zip(pts,pts[1:]):
            total+=math.hypot(b.x-a.x,b.y-a.y)
        for v in pts:
            xmin=min(xmin,v.x); xmax=max(xmax,v.x); ymin=min(ymin,v.y); ymax=max(ymax,v.y)
        n+=1
    print(fn.split('/')[-1], "n=%d"%n, "bbox %.4f %.4f %.4f %.4f len %.4f"%(xmin*f,ymin*f,xmax*f,ymax*f,total*f), "unit", f, kinds)
