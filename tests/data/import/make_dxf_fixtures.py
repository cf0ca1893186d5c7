# Writes the small DXF fixtures of the import tests (run by hand with
# python3-ezdxf; the tests only read the files it wrote).
import math
import ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader

def new(version="R2010", units=4):
    # ezdxf writes metres unless told; these drawings are in millimetres.
    doc = ezdxf.new(version)
    doc.units = units
    return doc

def square_block(doc, name="SQ"):
    b = doc.blocks.new(name, base_point=(0.5, 0.5))
    pts = [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]
    for a, c in zip(pts, pts[1:]):
        b.add_line(a, c)
    b.add_line((0, 0), (0.5, 0.2))  # marks the orientation
    return b

doc = new()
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

doc = new()
a = doc.blocks.new("A")
b = doc.blocks.new("B")
a.add_line((0, 0), (1, 0))
a.add_blockref("B", (1, 1))
b.add_line((0, 0), (0, 1))
b.add_blockref("A", (1, 1))
msp = doc.modelspace()
msp.add_blockref("A", (0, 0))
doc.saveas("cyclic.dxf")

doc = new()
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0, 0, 0, -1), (20, 0, 0, 0, 0.5)], format="xyseb", close=True)
msp.add_arc((10, 0), 5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
msp.add_circle((0, 20), 3, dxfattribs={"extrusion": (0, 0, -1)})
msp.add_ellipse((30, 30), major_axis=(8, 6), ratio=0.4, start_param=0.3, end_param=2.5)
doc.saveas("curves.dxf")

doc = new()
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

doc = new()
msp = doc.modelspace()
line = "0123456789" * 10
msp.add_mtext("\\P".join([line] * 20), dxfattribs={"char_height": 2.5, "insert": (0, 0), "attachment_point": 1})
doc.saveas("longmtext.dxf")

# A drawing in metres: a 40 x 30 mm frame with a circle of 10 mm radius.
doc = new(units=6)
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (0.04, 0), (0.04, 0.03), (0, 0.03)], close=True)
msp.add_circle((0.02, 0.015), 0.01)
doc.saveas("metres.dxf")

# As AutoCAD 2018 and later write an MText with columns: the embedded object
# repeats the insertion point, size and direction under other codes.
doc = new("R2018")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (60, 0), (60, 40), (0, 40)], close=True)
msp.add_mtext_static_columns(["Laser one", "Laser two"], width=20, gutter_width=5, height=30,
                             dxfattribs={"char_height": 2.5, "insert": (10, 30)})
doc.saveas("mtext2018.dxf")

# Entity kinds dxflib does not read: a multiline and a wide polyline (drawn),
# the rest counted; a block with a mesh inserted twice, one never inserted.
doc = new("R2018")
msp = doc.modelspace()
msp.add_mline([(0, 0), (20, 0), (20, 10)])
msp.add_lwpolyline([(0, 20), (20, 20)], dxfattribs={"const_width": 1.5})
def mesh(layout):
    m = layout.add_mesh()
    with m.edit_data() as d:
        d.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0)]
        d.faces = [(0, 1, 2)]
mesh(msp)
used = doc.blocks.new("USED")
mesh(used)
unused = doc.blocks.new("UNUSED")
mesh(unused)
unused.add_point((0, 0))
unused.add_3dsolid()
msp.add_blockref("USED", (30, 0))
msp.add_blockref("USED", (40, 0))
msp.add_3dsolid()
msp.add_body()
msp.add_region()
ml = msp.add_multileader_mtext("Standard")
ml.set_content("x")
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 0)])
ml.build(insert=Vec2(5, 5))
msp.add_linear_dim(base=(0, 30), p1=(0, 25), p2=(10, 25)).render()
msp.add_aligned_dim(p1=(0, 40), p2=(10, 45), distance=2).render()
msp.add_radius_dim(center=(50, 50), radius=5, angle=45).render()
msp.add_diameter_dim(center=(70, 50), radius=5, angle=45).render()
msp.add_angular_dim_2l(base=(40, 40), line1=((30, 30), (40, 30)), line2=((30, 30), (40, 40))).render()
msp.add_ordinate_x_dim(feature_location=(5, 5), offset=(2, 2)).render()
msp.add_arc_dim_3p(base=(60, 10), center=(60, 0), p1=(65, 0), p2=(60, 5)).render()
msp.new_entity("LARGE_RADIAL_DIMENSION", {})
msp.new_entity("TOLERANCE", {"insert": (0, 90)})
msp.new_entity("OLE2FRAME", {})
msp.add_wipeout([(0, 60), (10, 60), (10, 70)])
picture = doc.add_image_def(filename="picture.png", size_in_pixel=(10, 10))
msp.add_image(picture, insert=(0, 80), size_in_units=(10, 10))
doc.layout("Layout1").add_viewport(center=(100, 100), size=(50, 50), view_center_point=(0, 0), view_height=100)
doc.saveas("entities.dxf")
