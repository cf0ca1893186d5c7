# Writes the small DXF fixtures of the import tests (run by hand with
# python3-ezdxf; the tests only read the files it wrote).
import math
import ezdxf

def square_block(doc, name="SQ"):
    b = doc.blocks.new(name, base_point=(0.5, 0.5))
    pts = [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]
    for a, c in zip(pts, pts[1:]):
        b.add_line(a, c)
    b.add_line((0, 0), (0.5, 0.2))  # marks the orientation
    return b

doc = ezdxf.new("R2010")
square_block(doc)
pair = doc.blocks.new("PAIR")
pair.add_blockref("SQ", (0, 0))
pair.add_blockref("SQ", (3, 0), dxfattribs={"rotation": 30, "xscale": 2})
msp = doc.modelspace()
msp.add_blockref("SQ", (10, 10), dxfattribs={"xscale": 2, "yscale": 2})
msp.add_blockref("SQ", (20, 0), dxfattribs={"rotation": 90, "xscale": -1})
msp.add_blockref("PAIR", (0, 30), dxfattribs={"rotation": 45})
arr = msp.add_blockref("SQ", (40, 0), dxfattribs={"rotation": 15})
arr.grid(size=(2, 3), spacing=(5, 4))
doc.saveas("inserts.dxf")

doc = ezdxf.new("R2010")
a = doc.blocks.new("A")
b = doc.blocks.new("B")
a.add_line((0, 0), (1, 0))
a.add_blockref("B", (1, 1))
b.add_line((0, 0), (0, 1))
b.add_blockref("A", (1, 1))
msp = doc.modelspace()
msp.add_blockref("A", (0, 0))
doc.saveas("cyclic.dxf")

doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0, 0, 0, -1), (20, 0, 0, 0, 0.5)], format="xyseb", close=True)
msp.add_arc((10, 0), 5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
msp.add_circle((0, 20), 3, dxfattribs={"extrusion": (0, 0, -1)})
msp.add_ellipse((30, 30), major_axis=(8, 6), ratio=0.4, start_param=0.3, end_param=2.5)
doc.saveas("curves.dxf")

doc = ezdxf.new("R2010")
msp = doc.modelspace()
cps = [(0, 0), (10, 10), (20, -5), (30, 5), (40, 0)]
msp.add_open_spline(cps, degree=3)
# Periodic: the first three control points repeated at the end, uniform knots.
ring = [(0, 30, 0), (10, 40, 0), (20, 30, 0), (10, 20, 0)]
periodic = msp.add_spline(dxfattribs={"degree": 3, "flags": 3})
periodic.control_points = ring + ring[:3]
periodic.knots = list(range(11))
msp.add_spline([(0, 50), (10, 55), (20, 50), (30, 58)])  # fit points only
msp.add_rational_spline([(50, 0), (60, 20), (70, 0)], weights=[1, 5, 1], degree=2)
doc.saveas("splines.dxf")

doc = ezdxf.new("R2010")
msp = doc.modelspace()
line = "0123456789" * 10
msp.add_mtext("\\P".join([line] * 20), dxfattribs={"char_height": 2.5, "insert": (0, 0), "attachment_point": 1})
doc.saveas("longmtext.dxf")
