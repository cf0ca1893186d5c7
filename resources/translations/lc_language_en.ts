<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ControllerConsole</name>
    <message>
        <source>控制台</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>机器状态:</source>
        <translation>Machine state:</translation>
    </message>
    <message>
        <source>当前位置:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>输入控制器命令，例如 $$</source>
        <translation>Controller command, e.g. $$</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>Alarm: %1</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
</context>
<context>
    <name>DesignNotice</name>
    <message>
        <source>设计提示</source>
        <translation>Design notice</translation>
    </message>
</context>
<context>
    <name>DesignReport</name>
    <message>
        <source>加工时激光头将移出工作区域（含超程）：左 %1 mm，上 %2 mm，右 %3 mm，下 %4 mm。</source>
        <translation>While working the head moves outside the work area (over-scan included): left %1 mm, top %2 mm, right %3 mm, bottom %4 mm.</translation>
    </message>
    <message>
        <source>设计中有些内容无法按原样显示和加工：</source>
        <translation>Some parts of the design cannot be shown and burned as they are:</translation>
    </message>
    <message>
        <source>设计超出工作区域：左 %1 mm，上 %2 mm，右 %3 mm，下 %4 mm。</source>
        <translation>The design reaches outside the work area: left %1 mm, top %2 mm, right %3 mm, bottom %4 mm.</translation>
    </message>
</context>
<context>
    <name>DesignView</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ItemProperty</name>
    <message>
        <source>变换</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>选中元素的x坐标</source>
        <translation>The x coordinate of the selected element</translation>
    </message>
    <message>
        <source>选中元素的y坐标</source>
        <translation>The y coordinate of the selected element</translation>
    </message>
    <message>
        <source>选中元素的宽度</source>
        <translation>The width of the selected element</translation>
    </message>
    <message>
        <source>选中元素的高度</source>
        <translation>The height of the selected element</translation>
    </message>
    <message>
        <source>旋转选中的元素</source>
        <translation>Rotate selected elements</translation>
    </message>
    <message>
        <source>锁定长宽比</source>
        <translation>Lock the aspect ratio</translation>
    </message>
    <message>
        <source>锁定长宽比，改动其中一个参数，另一个参数按比例变化</source>
        <translation>Lock the aspect ratio, change one of the parameters, and the other parameter changes proportionally</translation>
    </message>
    <message>
        <source>位置X:</source>
        <translation>Loc X:</translation>
    </message>
    <message>
        <source>位置Y:</source>
        <translation>Loc Y:</translation>
    </message>
    <message>
        <source>宽度W:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度H:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>旋转:</source>
        <translation>Rotate:</translation>
    </message>
    <message>
        <source>字符</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>水平</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>竖直</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>居中对齐</source>
        <translation>Align center</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>字符之间的间距</source>
        <translation>Space between characters</translation>
    </message>
    <message>
        <source>每行之间的间距</source>
        <translation>Spacing between each line</translation>
    </message>
    <message>
        <source>字体方向:</source>
        <translation>Font direction:</translation>
    </message>
    <message>
        <source>字体样式:</source>
        <translation>Font style:</translation>
    </message>
    <message>
        <source>字体对齐:</source>
        <translation>Font Align:</translation>
    </message>
    <message>
        <source>字间距:</source>
        <translation>Word space:</translation>
    </message>
    <message>
        <source>行间距:</source>
        <translation>Line space:</translation>
    </message>
    <message>
        <source>图像</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>阈值</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>半色调</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>图像模式:</source>
        <translation>Image mode:</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>边缘</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>填充</source>
        <translation>Filling</translation>
    </message>
    <message>
        <source>设置打印次数</source>
        <translation>Set the number of prints</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>打印功率的百分比</source>
        <translation>Percentage of printing power</translation>
    </message>
    <message>
        <source>打印速度的百分比</source>
        <translation>Percentage of printing speed</translation>
    </message>
    <message>
        <source>设置打印线条之间隔</source>
        <translation>Set the interval between printed lines</translation>
    </message>
    <message>
        <source>扫描角度</source>
        <translation>Scan angle</translation>
    </message>
    <message>
        <source>引入机器扫描时重复定位精度误差，依靠算法弥补误差</source>
        <translation>Introduce repeated positioning accuracy errors during machine scanning, and rely on algorithms to make up for errors</translation>
    </message>
    <message>
        <source>雕刻边缘加减速区域</source>
        <translation>Engraving edge acceleration and deceleration areas</translation>
    </message>
    <message>
        <source>引入机器X轴切割时重复定位精度误差，依靠算法弥补误差</source>
        <translation>Introduce repeated positioning accuracy errors when cutting on the X-axis of the machine, and rely on algorithms to make up for errors</translation>
    </message>
    <message>
        <source>引入机器y轴切割时重复定位精度误差，依靠算法弥补误差</source>
        <translation>Introduce repeated positioning accuracy errors when cutting on the y-axis of the machine, and rely on algorithms to make up for the errors</translation>
    </message>
    <message>
        <source>加载测试图</source>
        <translation>load test image</translation>
    </message>
    <message>
        <source>加载插补参数测试图</source>
        <translation>load interpolation parameters and test image</translation>
    </message>
    <message>
        <source>参数详解</source>
        <translation>parameter details</translation>
    </message>
    <message>
        <source>参数介绍说明</source>
        <translation>parameter introduction and explanation</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>将上述参数恢复为出厂设置</source>
        <translation>Restore the above parameters to factory settings</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>Save parameters</translation>
    </message>
    <message>
        <source>将上述参数保存并且使用</source>
        <translation>save and use the above parameters</translation>
    </message>
    <message>
        <source>雕刻功率:</source>
        <translation>Engraving power:</translation>
    </message>
    <message>
        <source>雕刻速度:</source>
        <translation>Engraving speed:</translation>
    </message>
    <message>
        <source>雕刻行距:</source>
        <translation>Engraving line spacing:</translation>
    </message>
    <message>
        <source>雕刻角度:</source>
        <translation>Engraving Angle:</translation>
    </message>
    <message>
        <source>雕刻插补:</source>
        <translation>Engraving interpolation:</translation>
    </message>
    <message>
        <source>雕刻转向距离:</source>
        <translation>Engraving Turning Distance:</translation>
    </message>
    <message>
        <source>x轴切割插补:</source>
        <translation>X-axis cutting interpolation:</translation>
    </message>
    <message>
        <source>y轴切割插补:</source>
        <translation>Y-axis cutting interpolation:</translation>
    </message>
    <message>
        <source>雕刻模式:</source>
        <translation>Engraving Mode:</translation>
    </message>
    <message>
        <source>雕刻次数:</source>
        <translation>Engraving times:</translation>
    </message>
    <message>
        <source>隐藏设置</source>
        <translation>Hide settings</translation>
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
    <name>LowerOperatePanel</name>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止打印</source>
        <translation>Stop printing</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>自动查找和连接设备</source>
        <translation>Automatically find and connect devices</translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation>Not connected...</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>开始打印</source>
        <translation>Start printing</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>暂停打印</source>
        <translation>Pause printing</translation>
    </message>
    <message>
        <source>调节打印激光功率</source>
        <translation>Adjust printing laser power</translation>
    </message>
    <message>
        <source>调节打印速度</source>
        <translation>Adjust printing speed</translation>
    </message>
    <message>
        <source>打印功率:</source>
        <translation>Printing power:</translation>
    </message>
    <message>
        <source>打印速度:</source>
        <translation>Printing speed:</translation>
    </message>
    <message>
        <source>数据传输:</source>
        <translation>Data transmission:</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>边框定位</source>
        <translation>Locate</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>打开激光</source>
        <translation>Open laser</translation>
    </message>
    <message>
        <source>打开和关闭定位激光</source>
        <translation>Turn on and off the positioning laser</translation>
    </message>
    <message>
        <source>调节和定位激光功率</source>
        <translation>Positioning laser power</translation>
    </message>
    <message>
        <source>定位工具</source>
        <translation>Loc tool</translation>
    </message>
    <message>
        <source>打开和关闭定位工具</source>
        <translation>Turn positioning tools on and off</translation>
    </message>
    <message>
        <source>滚轴</source>
        <translation>Roller</translation>
    </message>
    <message>
        <source>使用滚轴</source>
        <translation>Use the roller</translation>
    </message>
    <message>
        <source>使用滚轴替代X轴</source>
        <translation>Instead of the X axis</translation>
    </message>
    <message>
        <source>使用滚轴替代Y轴</source>
        <translation>Instead of the Y axis</translation>
    </message>
    <message>
        <source>调节定位和移动速度</source>
        <translation>Adjust positioning and moving speed</translation>
    </message>
    <message>
        <source>移动距离</source>
        <translation>Moving distance</translation>
    </message>
    <message>
        <source>向上移动</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>向下移动</source>
        <translation>Move Downward</translation>
    </message>
    <message>
        <source>向左移动</source>
        <translation>move to the left</translation>
    </message>
    <message>
        <source>向右移动</source>
        <translation>move to the right</translation>
    </message>
    <message>
        <source>获取位置</source>
        <translation>Get location</translation>
    </message>
    <message>
        <source>获取设备位置</source>
        <translation>Get device location</translation>
    </message>
    <message>
        <source>设定位置</source>
        <translation>Set location</translation>
    </message>
    <message>
        <source>设定设备位置</source>
        <translation>Set device location</translation>
    </message>
    <message>
        <source>设备的X轴坐标</source>
        <translation>X-axis coordinate of the device</translation>
    </message>
    <message>
        <source>设备的Y轴坐标</source>
        <translation>Y-axis coordinate of the device</translation>
    </message>
    <message>
        <source>移动速度:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>移动距离:</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>设备位置X:</source>
        <translation>Location X:</translation>
    </message>
    <message>
        <source>设备位置Y:</source>
        <translation>Location Y:</translation>
    </message>
    <message>
        <source>定位功率:</source>
        <translation>Locate power:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>工作宽度</source>
        <translation>Working width</translation>
    </message>
    <message>
        <source>工作高度</source>
        <translation>Working height</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>最大y轴运行速度</source>
        <translation>Maximum y-axis operating speed</translation>
    </message>
    <message>
        <source>最大x轴加速度</source>
        <translation>Maximum x-axis acceleration</translation>
    </message>
    <message>
        <source>最大y轴加速度</source>
        <translation>Maximum y-axis acceleration</translation>
    </message>
    <message>
        <source>正向旋转</source>
        <translation>CW</translation>
    </message>
    <message>
        <source>反向旋转</source>
        <translation>CCW</translation>
    </message>
    <message>
        <source>默认设置</source>
        <translation>Default setting</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>Restore default settings</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>Firmware upgrade</translation>
    </message>
    <message>
        <source>升级设备固件</source>
        <translation>Upgrade device firmware</translation>
    </message>
    <message>
        <source>最大速度X:</source>
        <translation>Max speed X:</translation>
    </message>
    <message>
        <source>加速度X:</source>
        <translation>Acc X:</translation>
    </message>
    <message>
        <source>X电机:</source>
        <translation>X step:</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>正在查找设备...</source>
        <translation>Searching for the machine...</translation>
    </message>
    <message>
        <source>没有发送任务</source>
        <translation>No job was sent</translation>
    </message>
    <message>
        <source>正在打印...</source>
        <translation>Printing...</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>恢复默认设置将清除控制器中保存的全部设置。是否继续？</source>
        <translation>Restoring the default settings erases every setting stored in the controller. Continue?</translation>
    </message>
    <message>
        <source>升级固件期间请勿断开设备。是否开始升级？</source>
        <translation>Do not disconnect the machine while the firmware is upgraded. Start the upgrade?</translation>
    </message>
    <message>
        <source>隐藏设置</source>
        <translation>Hide settings</translation>
    </message>
    <message>
        <source>未找到端口.请检查连接...</source>
        <translation>Please check the connection...</translation>
    </message>
    <message>
        <source>已连接到%1</source>
        <translation>Connected to %1</translation>
    </message>
    <message>
        <source>已断开链接：%1</source>
        <translation>Broken link: %1</translation>
    </message>
    <message>
        <source>打印完成</source>
        <translation>Job done</translation>
    </message>
    <message>
        <source>已是最新版本，无需升级</source>
        <translation>Already the latest version, no need to upgrade</translation>
    </message>
    <message>
        <source>未知硬件，无法升级</source>
        <translation>Unknown hardware, unable to upgrade</translation>
    </message>
    <message>
        <source>正在升级，请等待...</source>
        <translation>Upgrading, please wait...</translation>
    </message>
    <message>
        <source>已完成升级，请重新连接</source>
        <translation>Upgrade completed, please reconnect</translation>
    </message>
    <message>
        <source>发现新固件，请点击固件升级按钮手动升级固件</source>
        <translation>New firmware is found, please click the firmware upgrade button to manually upgrade the firmware</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>Alarm: %1</translation>
    </message>
    <message>
        <source>没有控制器应答，请检查连接和电源</source>
        <translation>No controller answered; check the cable and the power</translation>
    </message>
    <message>
        <source>控制器接收缓存太小，已拒绝连接</source>
        <translation>The controller's receive buffer is too small; the connection was refused</translation>
    </message>
    <message>
        <source>数据包传输超时，任务已结束</source>
        <translation>A package transfer timed out; the job was ended</translation>
    </message>
    <message>
        <source>控制器在任务中重启，任务已结束</source>
        <translation>The controller restarted during the job; the job was ended</translation>
    </message>
    <message>
        <source>控制器回复过长，已丢弃</source>
        <translation>An overlong reply from the controller was dropped</translation>
    </message>
    <message>
        <source>控制器拒绝了一行：%1</source>
        <translation>The controller rejected a line: %1</translation>
    </message>
    <message>
        <source>任务中连接中断，任务已结束</source>
        <translation>The link was lost during the job; the job was ended</translation>
    </message>
    <message>
        <source>控制器无响应，任务已停止</source>
        <translation>The controller stopped answering; the job was stopped</translation>
    </message>
    <message>
        <source>无此设备的固件</source>
        <translation>No firmware for this machine</translation>
    </message>
    <message>
        <source>程序中没有这台设备的固件</source>
        <translation>The program carries no firmware for this machine</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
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
    <name>MaterialPresets</name>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>把材料预设的参数用于选中的元素</source>
        <translation>Apply the preset's parameters to the selected elements</translation>
    </message>
    <message>
        <source>存为预设</source>
        <translation>Save as preset</translation>
    </message>
    <message>
        <source>把当前的功率、速度、次数和行距存为材料预设</source>
        <translation>Save the current power, speed, passes and line spacing as a material preset</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>材料预设:</source>
        <translation>Material preset:</translation>
    </message>
    <message>
        <source>材料预设</source>
        <translation>Material preset</translation>
    </message>
    <message>
        <source>预设名称:</source>
        <translation>Preset name:</translation>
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
