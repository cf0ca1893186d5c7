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
    <message>
        <source>图元属性</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>控制台</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>正在打印</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>作业正在进行。停止作业并退出？</source>
        <translation>A job is running. Stop it and quit?</translation>
    </message>
    <message>
        <source>已连接 %1</source>
        <translation>Connected %1</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>已用 %1  剩余 %2</source>
        <translation>Elapsed %1  remaining %2</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>新建一个文件</source>
        <translation>New file</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>打开一个文件</source>
        <translation>Open a file</translation>
    </message>
    <message>
        <source>添加图像</source>
        <translation>Add Image</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>文件另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>保存Gcode</source>
        <translation>Save as gcode</translation>
    </message>
    <message>
        <source>保存gcode</source>
        <translation>Save as gcode</translation>
    </message>
    <message>
        <source>关闭程序</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>撤销一步</source>
        <translation>Undo one step</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>重做上一步</source>
        <translation>Redo the last step</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>剪切选中的元素</source>
        <translation>Cut the selected elements</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制选中的元素</source>
        <translation>Copy the selected elements</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>粘贴元素</source>
        <translation>Paste elements</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除选中的元素</source>
        <translation>Delete the selected elements</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>选择全部元素</source>
        <translation>Select every element</translation>
    </message>
    <message>
        <source>复制一份</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>在原处复制选中的元素</source>
        <translation>Duplicate the selected elements in place</translation>
    </message>
    <message>
        <source>水平镜像</source>
        <translation>H mirror</translation>
    </message>
    <message>
        <source>选中的元素进行水平镜像</source>
        <translation>Mirror the selected elements horizontally</translation>
    </message>
    <message>
        <source>垂直镜像</source>
        <translation>V mirror</translation>
    </message>
    <message>
        <source>选中的元素进行垂直镜像</source>
        <translation>Mirror the selected elements vertically</translation>
    </message>
    <message>
        <source>向左对齐</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>选中的元素向左对齐</source>
        <translation>Align the selected elements to the left</translation>
    </message>
    <message>
        <source>向右对齐</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>选中的元素向右对齐</source>
        <translation>Align the selected elements to the right</translation>
    </message>
    <message>
        <source>向上对齐</source>
        <translation>Align top</translation>
    </message>
    <message>
        <source>选中的元素向上对齐</source>
        <translation>Align the selected elements to the top</translation>
    </message>
    <message>
        <source>向下对齐</source>
        <translation>Align bottom</translation>
    </message>
    <message>
        <source>选中的元素向下对齐</source>
        <translation>Align the selected elements to the bottom</translation>
    </message>
    <message>
        <source>组合</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>组合选中的元素为一个元素</source>
        <translation>Group the selected elements into one element</translation>
    </message>
    <message>
        <source>分解</source>
        <translation>Ungroup</translation>
    </message>
    <message>
        <source>分解选中的元素为单个元素</source>
        <translation>Ungroup the selected element into single elements</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>可选择单个或者多个图形元素</source>
        <translation>Single or multiple graphic elements can be selected</translation>
    </message>
    <message>
        <source>画笔</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>画笔工具</source>
        <translation>Draw tool</translation>
    </message>
    <message>
        <source>直线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>直线工具</source>
        <translation>Line tool</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>矩形工具</source>
        <translation>Rectangle tool</translation>
    </message>
    <message>
        <source>椭圆</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>椭圆工具</source>
        <translation>Ellipse tool</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>文字工具</source>
        <translation>Text tool</translation>
    </message>
    <message>
        <source>追踪边缘</source>
        <translation>Trace</translation>
    </message>
    <message>
        <source>提取图像边缘</source>
        <translation>Trace image boundaries</translation>
    </message>
    <message>
        <source>取消当前操作</source>
        <translation>Cancel current action</translation>
    </message>
    <message>
        <source>回到选择工具</source>
        <translation>Back to the select tool</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Fit to Window</translation>
    </message>
    <message>
        <source>显示整个工作区域</source>
        <translation>Show the whole work area</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Version check</translation>
    </message>
    <message>
        <source>检查软件版本</source>
        <translation>Version Check</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>About us</translation>
    </message>
    <message>
        <source>打开日志文件夹</source>
        <translation>Open log folder</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>File(&amp;F)</translation>
    </message>
    <message>
        <source>最近打开的文件</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>Edit(&amp;E)</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>Tools(&amp;T)</translation>
    </message>
    <message>
        <source>排列(&amp;A)</source>
        <translation>Arrange(&amp;A)</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>View(&amp;V)</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>Language(&amp;L)</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>Help(&amp;H)</translation>
    </message>
    <message>
        <source>撤销：%1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>重做：%1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>无法打开设计文件：
%1

它不存在、无法读取或不是 SVG 文件。当前设计保持不变。</source>
        <translation>Cannot open the design file:
%1

It does not exist, cannot be read or is not an SVG file. The current design is kept.</translation>
    </message>
    <message>
        <source>无法打开设计文件：
%1</source>
        <translation>Cannot open the design file:
%1</translation>
    </message>
    <message>
        <source>无法打开这些文件（不支持的文件类型）：
%1</source>
        <translation>These files cannot be opened (unsupported kind):
%1</translation>
    </message>
    <message>
        <source>设计文件 (*.svg *.SVG)</source>
        <translation>Designs (*.svg *.SVG)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>SVG 文件 (*.svg)</source>
        <translation>SVG files (*.svg)</translation>
    </message>
    <message>
        <source>恢复设计</source>
        <translation>Restore design</translation>
    </message>
    <message>
        <source>上次程序意外退出，留下了未保存的设计。恢复它吗？</source>
        <translation>The program ended unexpectedly last time and left an unsaved design. Restore it?</translation>
    </message>
    <message>
        <source>无法恢复自动保存的设计。</source>
        <translation>The autosaved design cannot be restored.</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>新的语言将在下次启动程序时生效。</source>
        <translation>The new language takes effect the next time the program starts.</translation>
    </message>
    <message>
        <source>更新检测中</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>未配置更新地址</source>
        <translation>No update address configured</translation>
    </message>
    <message>
        <source>已经是最新版本</source>
        <translation>Already the latest version</translation>
    </message>
    <message>
        <source>未链接网络</source>
        <translation>No network</translation>
    </message>
    <message>
        <source>无法检查更新：%1</source>
        <translation>Could not check for updates: %1</translation>
    </message>
    <message>
        <source>发现新版本 %1（当前版本 %2）</source>
        <translation>New version %1 available (installed %2)</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>激光雕刻与切割程序。</source>
        <translation>A program for laser engraving and cutting.</translation>
    </message>
    <message>
        <source>文档格式版本 %1 (%2)</source>
        <translation>Document format version %1 (%2)</translation>
    </message>
    <message>
        <source>本程序使用以下程序库：</source>
        <translation>This program uses these libraries:</translation>
    </message>
    <message>
        <source>下载页面</source>
        <translation>Download page</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>无法打开日志文件夹：
%1</source>
        <translation>Cannot open the log folder:
%1</translation>
    </message>
    <message>
        <source>无法生成作业：%1</source>
        <translation>No job could be made: %1</translation>
    </message>
    <message>
        <source>请添加内容</source>
        <translation>No Item</translation>
    </message>
    <message>
        <source>保存 G 代码</source>
        <translation>Save G-code</translation>
    </message>
    <message>
        <source>G 代码文件 (*.gc)</source>
        <translation>G-code files (*.gc)</translation>
    </message>
    <message>
        <source>预计时间 %1:%2:%3&#x3000;切割 %4 mm&#x3000;空移 %5 mm</source>
        <translation>Estimated time %1:%2:%3   cutting %4 mm   travel %5 mm</translation>
    </message>
    <message>
        <source>范围 X %1 … %2 mm, Y %3 … %4 mm（工作区域 %5 × %6 mm）</source>
        <translation>Extent X %1 … %2 mm, Y %3 … %4 mm (work area %5 × %6 mm)</translation>
    </message>
    <message>
        <source>注意：作业超出工作区域！</source>
        <translation>Note: the job leaves the work area!</translation>
    </message>
    <message>
        <source>作业正在进行，请等待它结束或先停止它。</source>
        <translation>A job is running; wait for it to end or stop it first.</translation>
    </message>
    <message>
        <source>超出工作区域</source>
        <translation>Outside the work area</translation>
    </message>
    <message>
        <source>作业超出工作区域（%1 × %2 mm）：X %3 … %4 mm, Y %5 … %6 mm。仍然继续？</source>
        <translation>The job leaves the work area (%1 × %2 mm): X %3 … %4 mm, Y %5 … %6 mm. Continue anyway?</translation>
    </message>
    <message>
        <source>设备未连接。</source>
        <translation>The machine is not connected.</translation>
    </message>
    <message>
        <source>边框超出工作区域（%1 × %2 mm）：X %3 … %4 mm, Y %5 … %6 mm。仍然继续？</source>
        <translation>The frame leaves the work area (%1 × %2 mm): X %3 … %4 mm, Y %5 … %6 mm. Continue anyway?</translation>
    </message>
    <message>
        <source>文件未保存</source>
        <translation>File not saved</translation>
    </message>
    <message>
        <source>是否保存?</source>
        <translation>Save?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>No save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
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
</TS>
