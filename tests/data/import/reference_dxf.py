# Independent reference figures (bounding box, outline length in mm) of DXF
# drawings with ezdxf, for the import test tables. Run by hand: python3 reference_dxf.py FILE...
import sys, math, ezdxf
from ezdxf import disassemble, path as ezpath
# Millimetres per drawing unit, by $INSUNITS (R12 has no units: millimetres).
SC={1:25.4,2:304.8,3:1609344.0,4:1.0,5:10.0,6:1000.0,7:1e6,8:25.4e-6,9:0.0254,10:914.4,11:1e-7,12:1e-6,
    13:1e-3,14:100.0,15:1e4,16:1e5,17:1e12,18:1.495978707e14,19:9.4607304725808e18,20:3.0856775814913673e19,
    21:1200000/3937,22:100000/3937,23:3600000/3937,24:6336000000/3937}
for fn in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(fn)
    except Exception as e:
        print(fn, "ERR", e); continue
    f = SC.get(doc.header.get('$INSUNITS',0),1.0) if doc.dxfversion > 'AC1009' else 1.0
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
