# Independent reference figures of HP-GL plots (a separate small reader for
# the instructions the shared plots use), for the import test tables. Run by hand.
import re, sys, math
for fn in sys.argv[1:]:
    data = open(fn,'rb').read().decode('latin-1')
    data = re.sub(r'\x1b%-?\d*[A-Z]|\x1bE', '', data)
    data = re.sub(r'LB[^\x03]*\x03', 'LB;', data)
    toks = re.findall(r'([A-Za-z]{2})([-+0-9., \r\n\t]*)', data)
    pos=(0.0,0.0); down=False; absolute=True; pen=None
    sc=None; p1=(0,0); p2=(10000,7500); ro=0
    L=0; xs=[]; ys=[]
    def user(p):
        if sc is None: return p
        fx=(p2[0]-p1[0])/(sc[1]-sc[0]); fy=(p2[1]-p1[1])/(sc[3]-sc[2])
        return (p1[0]+(p[0]-sc[0])*fx, p1[1]+(p[1]-sc[2])*fy)
    def mm(p):
        x,y=p[0]/40,p[1]/40
        return {0:(x,y),90:(-y,x),180:(-x,-y),270:(y,-x)}[ro]
    for name,args in toks:
        name=name.upper()
        nums=[float(v) for v in re.split(r'[ ,]+',args.strip()) if v not in ('','+','-','.')]
        if name=='IN': absolute=True; down=False; sc=None; p1=(0,0); p2=(10000,7500); ro=0
        elif name=='SP': pen = int(nums[0]) if nums else 0
        elif name=='SC': sc = nums[:4] if len(nums)>=4 else None
        elif name=='IP':
            if len(nums)>=4: p1=(nums[0],nums[1]); p2=(nums[2],nums[3])
        elif name=='RO': ro=int(nums[0]) if nums else 0
        elif name in ('PU','PD','PA','PR'):
            if name in('PU','PD'):
                down = name=='PD'
                if pen is None: pen=1
            if name=='PA': absolute=True
            if name=='PR': absolute=False
            for i in range(0,len(nums)-1,2):
                p=(nums[i],nums[i+1])
                if absolute: t=user(p)
                else:
                    o=user((0,0)); q=user(p); t=(pos[0]+q[0]-o[0],pos[1]+q[1]-o[1])
                if down and pen:
                    a=mm(pos); b=mm(t); L+=math.hypot(b[0]-a[0],b[1]-a[1]); xs+= [a[0],b[0]]; ys+=[a[1],b[1]]
                pos=t
        elif name=='ER':
            o=user((0,0)); q=user((nums[0],nums[1])); c=(pos[0]+q[0]-o[0],pos[1]+q[1]-o[1])
            pts=[pos,(c[0],pos[1]),c,(pos[0],c[1]),pos]
            for a,b in zip(pts,pts[1:]):
                a=mm(a); b=mm(b); L+=math.hypot(b[0]-a[0],b[1]-a[1]); xs+=[a[0],b[0]]; ys+=[a[1],b[1]]
    print(fn.split('/')[-1], "box %.4f %.4f %.4f %.4f len %.4f"%(min(xs),min(ys),max(xs),max(ys),L))
