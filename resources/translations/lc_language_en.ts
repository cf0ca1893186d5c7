<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>DesignView</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>JobProgressDialog</name>
    <message>
        <source>正在生成 G 代码…</source>
        <translation>Generating G-code…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>生成 G 代码</source>
        <translation>Generate G-code</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>Failed to open the file</translation>
    </message>
</context>
<context>
    <name>SVGDocument</name>
    <message>
        <source>Element</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>id</source>
        <translation>id</translation>
    </message>
</context>
<context>
    <name>SVGView</name>
    <message>
        <source>Job generation cancelled</source>
        <translation>Job generation cancelled</translation>
    </message>
    <message>
        <source>The design cannot be read: %1</source>
        <translation>The design cannot be read: %1</translation>
    </message>
    <message>
        <source>Raster line spacing %1 mm is not positive</source>
        <translation>Raster line spacing %1 mm is not positive</translation>
    </message>
    <message>
        <source>The raster picture of %1 x %2 pixels is too large; use a larger line spacing or a smaller work area</source>
        <translation>The raster picture of %1 x %2 pixels is too large; use a larger line spacing or a smaller work area</translation>
    </message>
    <message>
        <source>Not enough memory for the raster picture</source>
        <translation>Not enough memory for the raster picture</translation>
    </message>
    <message>
        <source>A raster group cannot be engraved with its parameters (power, speed or size)</source>
        <translation>A raster group cannot be engraved with its parameters (power, speed or size)</translation>
    </message>
</context>
<context>
    <name>Scene</name>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>修改属性</source>
        <translation>Change Properties</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>镜像</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>置于顶层</source>
        <translation>Bring to Front</translation>
    </message>
    <message>
        <source>置于底层</source>
        <translation>Send to Back</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>创建副本</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>微移</source>
        <translation>Nudge</translation>
    </message>
    <message>
        <source>组合</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>没有可放置合并路径的图层。</source>
        <translation>There is no layer to put the merged path in.</translation>
    </message>
    <message>
        <source>取消组合</source>
        <translation>Ungroup</translation>
    </message>
    <message>
        <source>描摹</source>
        <translation>Trace</translation>
    </message>
    <message>
        <source>图片中没有可描摹的内容。</source>
        <translation>There is nothing to trace in the picture.</translation>
    </message>
</context>
</TS>
