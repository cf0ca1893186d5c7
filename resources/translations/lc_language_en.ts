<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ControllerConsole</name>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>当前位置:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>Alarm: %1</translation>
    </message>
    <message>
        <source>控制台</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>机器状态:</source>
        <translation>Machine state:</translation>
    </message>
    <message>
        <source>输入控制器命令，例如 $$</source>
        <translation>Controller command, e.g. $$</translation>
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
    <message>
        <source>Scribo</source>
        <translation>Scribo</translation>
    </message>
</context>
<context>
    <name>ItemProperty</name>
    <message>
        <source>x轴切割插补:</source>
        <translation>X-axis cutting interpolation:</translation>
    </message>
    <message>
        <source>y轴切割插补:</source>
        <translation>Y-axis cutting interpolation:</translation>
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
        <source>保存参数</source>
        <translation>Save parameters</translation>
    </message>
    <message>
        <source>加载插补参数测试图</source>
        <translation>load interpolation parameters and test image</translation>
    </message>
    <message>
        <source>加载测试图</source>
        <translation>load test image</translation>
    </message>
    <message>
        <source>半色调</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>参数介绍说明</source>
        <translation>parameter introduction and explanation</translation>
    </message>
    <message>
        <source>参数详解</source>
        <translation>parameter details</translation>
    </message>
    <message>
        <source>变换</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>图像</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>图像模式:</source>
        <translation>Image mode:</translation>
    </message>
    <message>
        <source>抖动 (Floyd-Steinberg)</source>
        <translation>Dither (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>抖动 (Jarvis-Judice-Ninke)</source>
        <translation>Dither (Jarvis-Judice-Ninke)</translation>
    </message>
    <message>
        <source>抖动 (Stucki)</source>
        <translation>Dither (Stucki)</translation>
    </message>
    <message>
        <source>抖动 (Atkinson)</source>
        <translation>Dither (Atkinson)</translation>
    </message>
    <message>
        <source>抖动 (Sierra)</source>
        <translation>Dither (Sierra)</translation>
    </message>
    <message>
        <source>有序抖动 (Bayer)</source>
        <translation>Ordered dither (Bayer)</translation>
    </message>
    <message>
        <source>图像亮度</source>
        <translation>Picture brightness</translation>
    </message>
    <message>
        <source>图像对比度</source>
        <translation>Picture contrast</translation>
    </message>
    <message>
        <source>伽马大于1时中间调变亮</source>
        <translation>A gamma above 1 lightens the mid-tones</translation>
    </message>
    <message>
        <source>灰度雕刻最浅处的功率</source>
        <translation>Power of the lightest grey in grey engraving</translation>
    </message>
    <message>
        <source>灰度雕刻最深处的功率</source>
        <translation>Power of the darkest grey in grey engraving</translation>
    </message>
    <message>
        <source>负片</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>显示原图</source>
        <translation>Show original</translation>
    </message>
    <message>
        <source>画布上显示原图而不是将要雕刻的效果</source>
        <translation>Show the pictures on the canvas as inserted instead of as they will burn</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>伽马:</source>
        <translation>Gamma:</translation>
    </message>
    <message>
        <source>最小功率:</source>
        <translation>Min power:</translation>
    </message>
    <message>
        <source>最大功率:</source>
        <translation>Max power:</translation>
    </message>
    <message>
        <source>气泵辅助</source>
        <translation>Air assist</translation>
    </message>
    <message>
        <source>雕刻此元素时打开气泵 (M8)，之后关闭 (M9)</source>
        <translation>Air on (M8) while this item burns, off (M9) after it</translation>
    </message>
    <message>
        <source>M4 动态功率</source>
        <translation>M4 dynamic power</translation>
    </message>
    <message>
        <source>M3 恒定功率</source>
        <translation>M3 constant power</translation>
    </message>
    <message>
        <source>M4 随速度调整功率，加减速处不会烧深；M3 始终保持功率</source>
        <translation>M4 scales the power with the speed, so corners and row ends do not burn deeper; M3 keeps the power constant</translation>
    </message>
    <message>
        <source>激光模式:</source>
        <translation>Laser mode:</translation>
    </message>
    <message>
        <source>填充并切割</source>
        <translation>Fill and cut</translation>
    </message>
    <message>
        <source>填充</source>
        <translation>Filling</translation>
    </message>
    <message>
        <source>字体对齐:</source>
        <translation>Font Align:</translation>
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
        <source>字符</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>字符之间的间距</source>
        <translation>Space between characters</translation>
    </message>
    <message>
        <source>字间距:</source>
        <translation>Word space:</translation>
    </message>
    <message>
        <source>宽度W:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>将上述参数保存并且使用</source>
        <translation>save and use the above parameters</translation>
    </message>
    <message>
        <source>将上述参数恢复为出厂设置</source>
        <translation>Restore the above parameters to factory settings</translation>
    </message>
    <message>
        <source>居中对齐</source>
        <translation>Align center</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Align left</translation>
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
        <source>引入机器扫描时重复定位精度误差，依靠算法弥补误差</source>
        <translation>Introduce repeated positioning accuracy errors during machine scanning, and rely on algorithms to make up for errors</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Factory values</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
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
        <source>扫描角度</source>
        <translation>Scan angle</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>旋转:</source>
        <translation>Rotate:</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>每行之间的间距</source>
        <translation>Spacing between each line</translation>
    </message>
    <message>
        <source>水平</source>
        <translation>horizontal</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>竖直</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>行间距:</source>
        <translation>Line space:</translation>
    </message>
    <message>
        <source>设置打印次数</source>
        <translation>Set the number of prints</translation>
    </message>
    <message>
        <source>设置打印线条之间隔</source>
        <translation>Set the interval between printed lines</translation>
    </message>
    <message>
        <source>边缘</source>
        <translation>Edge</translation>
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
        <source>锁定长宽比</source>
        <translation>Lock the aspect ratio</translation>
    </message>
    <message>
        <source>锁定长宽比，改动其中一个参数，另一个参数按比例变化</source>
        <translation>Lock the aspect ratio, change one of the parameters, and the other parameter changes proportionally</translation>
    </message>
    <message>
        <source>阈值</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>隐藏设置</source>
        <translation>Hide settings</translation>
    </message>
    <message>
        <source>雕刻功率:</source>
        <translation>Engraving power:</translation>
    </message>
    <message>
        <source>雕刻插补:</source>
        <translation>Engraving interpolation:</translation>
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
        <source>雕刻行距:</source>
        <translation>Engraving line spacing:</translation>
    </message>
    <message>
        <source>雕刻角度:</source>
        <translation>Engraving Angle:</translation>
    </message>
    <message>
        <source>雕刻转向距离:</source>
        <translation>Engraving Turning Distance:</translation>
    </message>
    <message>
        <source>雕刻边缘加减速区域</source>
        <translation>Engraving edge acceleration and deceleration areas</translation>
    </message>
    <message>
        <source>雕刻速度:</source>
        <translation>Engraving speed:</translation>
    </message>
    <message>
        <source>高度H:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>选中元素的旋转角度</source>
        <translation>Angle of the selected elements</translation>
    </message>
    <message>
        <source>文字的字号</source>
        <translation>Font size of the text</translation>
    </message>
    <message>
        <source>字号:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>双向扫描</source>
        <translation>Rows both ways</translation>
    </message>
    <message>
        <source>单向扫描</source>
        <translation>Rows one way</translation>
    </message>
    <message>
        <source>交叉填充</source>
        <translation>Cross-hatch</translation>
    </message>
    <message>
        <source>轮廓偏移填充</source>
        <translation>Offset fill</translation>
    </message>
    <message>
        <source>填充的走法：双向或单向逐行扫描，交叉填充再以90°扫描一遍，轮廓偏移填充按行距由外向内切割同心轮廓</source>
        <translation>How the fill is burned: rows in both directions or in one, cross-hatch scans again at 90°, offset fill cuts concentric outlines inward at the line spacing</translation>
    </message>
    <message>
        <source>切割轮廓按半个切缝宽度偏移：外轮廓向外，内孔向内；0 表示沿线切割</source>
        <translation>Cut outlines are moved by half the kerf width: outer outlines outward, holes inward; 0 cuts on the line</translation>
    </message>
    <message>
        <source>填充样式:</source>
        <translation>Fill pattern:</translation>
    </message>
    <message>
        <source>切缝宽度:</source>
        <translation>Kerf width:</translation>
    </message>
</context>
<context>
    <name>JobProgressDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在生成 G 代码…</source>
        <translation>Generating G-code…</translation>
    </message>
    <message>
        <source>生成 G 代码</source>
        <translation>Generate G-code</translation>
    </message>
</context>
<context>
    <name>LowerOperatePanel</name>
    <message>
        <source>X电机:</source>
        <translation>X step:</translation>
    </message>
    <message>
        <source>一行超出了控制器的接收缓存：%1</source>
        <translation>A line is too long for the controller&apos;s receive buffer: %1</translation>
    </message>
    <message>
        <source>不勾选时，控制器拒绝任务中的一行会停止任务</source>
        <translation>Unchecked, a line the controller rejects stops the job</translation>
    </message>
    <message>
        <source>任务中没有任何内容</source>
        <translation>The job has no lines</translation>
    </message>
    <message>
        <source>任务中连接中断，任务已结束</source>
        <translation>The link was lost during the job; the job was ended</translation>
    </message>
    <message>
        <source>任务因报警而停止：%1</source>
        <translation>The job was stopped by an alarm: %1</translation>
    </message>
    <message>
        <source>任务已停止：控制器拒绝了%1</source>
        <translation>The job was stopped: the controller rejected %1</translation>
    </message>
    <message>
        <source>任务已完成，但控制器拒绝了%1行</source>
        <translation>The job finished, but the controller rejected %1 lines</translation>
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
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止打印</source>
        <translation>Stop printing</translation>
    </message>
    <message>
        <source>加速度X:</source>
        <translation>Acc X:</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>升级固件期间请勿断开设备。是否开始升级？</source>
        <translation>Do not disconnect the machine while the firmware is upgraded. Start the upgrade?</translation>
    </message>
    <message>
        <source>升级设备固件</source>
        <translation>Upgrade device firmware</translation>
    </message>
    <message>
        <source>反向旋转</source>
        <translation>CCW</translation>
    </message>
    <message>
        <source>发现新固件，请点击固件升级按钮手动升级固件</source>
        <translation>New firmware is found, please click the firmware upgrade button to manually upgrade the firmware</translation>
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
        <source>向右移动</source>
        <translation>move to the right</translation>
    </message>
    <message>
        <source>向左移动</source>
        <translation>move to the left</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>Firmware upgrade</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>复位超时，控制器已重启</source>
        <translation>Homing did not finish in time; the controller was reset</translation>
    </message>
    <message>
        <source>定位功率:</source>
        <translation>Aiming power:</translation>
    </message>
    <message>
        <source>定位工具</source>
        <translation>Pointer</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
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
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>已完成升级，请重新连接</source>
        <translation>Upgrade completed, please reconnect</translation>
    </message>
    <message>
        <source>已断开链接：%1</source>
        <translation>Broken link: %1</translation>
    </message>
    <message>
        <source>已是最新版本，无需升级</source>
        <translation>Already the latest version, no need to upgrade</translation>
    </message>
    <message>
        <source>已有任务在运行</source>
        <translation>A job is already running</translation>
    </message>
    <message>
        <source>已连接到%1</source>
        <translation>Connected to %1</translation>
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
        <source>恢复默认设置</source>
        <translation>Restore default settings</translation>
    </message>
    <message>
        <source>恢复默认设置将清除控制器中保存的全部设置。是否继续？</source>
        <translation>Restoring the default settings erases every setting stored in the controller. Continue?</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>打印功率:</source>
        <translation>Printing power:</translation>
    </message>
    <message>
        <source>打印完成</source>
        <translation>Job done</translation>
    </message>
    <message>
        <source>打印速度:</source>
        <translation>Printing speed:</translation>
    </message>
    <message>
        <source>打开和关闭定位工具</source>
        <translation>Switch the pointer on or off</translation>
    </message>
    <message>
        <source>打开和关闭定位激光</source>
        <translation>Switch the low-power aiming laser on or off</translation>
    </message>
    <message>
        <source>打开激光</source>
        <translation>Aiming laser</translation>
    </message>
    <message>
        <source>报警后机器已锁定：请复位或解锁</source>
        <translation>The machine is locked after an alarm: home it or unlock it</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>Alarm: %1</translation>
    </message>
    <message>
        <source>控制台命令未发送：%1</source>
        <translation>Console command not sent: %1</translation>
    </message>
    <message>
        <source>控制器回复过长，已丢弃</source>
        <translation>An overlong reply from the controller was dropped</translation>
    </message>
    <message>
        <source>控制器在任务中重启，任务已结束</source>
        <translation>The controller restarted during the job; the job was ended</translation>
    </message>
    <message>
        <source>控制器在等待操作：%1</source>
        <translation>The controller is waiting for you: %1</translation>
    </message>
    <message>
        <source>控制器拒绝了一行：%1</source>
        <translation>The controller rejected a line: %1</translation>
    </message>
    <message>
        <source>控制器拒绝了命令%1</source>
        <translation>The controller rejected the command %1</translation>
    </message>
    <message>
        <source>控制器拒绝某行时继续任务</source>
        <translation>Go on when the controller rejects a line</translation>
    </message>
    <message>
        <source>控制器接收缓存太小，已拒绝连接</source>
        <translation>The controller&apos;s receive buffer is too small; the connection was refused</translation>
    </message>
    <message>
        <source>控制器无响应，任务已停止</source>
        <translation>The controller stopped answering; the job was stopped</translation>
    </message>
    <message>
        <source>数据传输:</source>
        <translation>Data transmission:</translation>
    </message>
    <message>
        <source>数据包传输超时，任务已结束</source>
        <translation>A package transfer timed out; the job was ended</translation>
    </message>
    <message>
        <source>新的连接结束了正在运行的任务</source>
        <translation>A new connection ended the running job</translation>
    </message>
    <message>
        <source>无此设备的固件</source>
        <translation>No firmware for this machine</translation>
    </message>
    <message>
        <source>普通GRBL 1.1控制板：不发送厂家扩展命令，下次连接时生效</source>
        <translation>A plain GRBL 1.1 board: no maker extensions are sent; takes effect at the next connection</translation>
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
        <source>最大x轴加速度</source>
        <translation>Maximum x-axis acceleration</translation>
    </message>
    <message>
        <source>最大y轴加速度</source>
        <translation>Maximum y-axis acceleration</translation>
    </message>
    <message>
        <source>最大y轴运行速度</source>
        <translation>Maximum y-axis operating speed</translation>
    </message>
    <message>
        <source>最大速度X:</source>
        <translation>Max speed X:</translation>
    </message>
    <message>
        <source>未知硬件，无法升级</source>
        <translation>Unknown hardware, unable to upgrade</translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation>Not connected...</translation>
    </message>
    <message>
        <source>标准GRBL控制板</source>
        <translation>Standard GRBL board</translation>
    </message>
    <message>
        <source>标准GRBL控制板不支持：%1</source>
        <translation>Not available on a standard GRBL board: %1</translation>
    </message>
    <message>
        <source>正向旋转</source>
        <translation>CW</translation>
    </message>
    <message>
        <source>正在升级，请等待...</source>
        <translation>Upgrading, please wait...</translation>
    </message>
    <message>
        <source>正在打印...</source>
        <translation>Printing...</translation>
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
        <source>没有控制器应答，请检查连接和电源</source>
        <translation>No controller answered; check the cable and the power</translation>
    </message>
    <message>
        <source>滚轴</source>
        <translation>Roller</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>移动距离</source>
        <translation>Moving distance</translation>
    </message>
    <message>
        <source>移动距离:</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>移动速度:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>程序中没有这台设备的固件</source>
        <translation>The program carries no firmware for this machine</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>自动查找和连接设备</source>
        <translation>Automatically find and connect devices</translation>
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
        <source>设备位置X:</source>
        <translation>Location X:</translation>
    </message>
    <message>
        <source>设备位置Y:</source>
        <translation>Location Y:</translation>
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
        <source>设定位置</source>
        <translation>Set location</translation>
    </message>
    <message>
        <source>设定设备位置</source>
        <translation>Set device location</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>调节和定位激光功率</source>
        <translation>Power of the aiming laser</translation>
    </message>
    <message>
        <source>调节定位和移动速度</source>
        <translation>Adjust positioning and moving speed</translation>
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
        <source>边框定位</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>隐藏设置</source>
        <translation>Hide settings</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>默认设置</source>
        <translation>Default setting</translation>
    </message>
    <message>
        <source>激光头沿设计的外框走一圈，检查加工位置</source>
        <translation>Move the laser head around the design&apos;s outer box to check where it will burn</translation>
    </message>
    <message>
        <source>激光头回到机器原点</source>
        <translation>Move the laser head to the machine&apos;s home position</translation>
    </message>
    <message>
        <source>选择或输入串口，例如 /dev/ttyUSB0</source>
        <translation>Choose or type a serial port, e.g. /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>选择串口，或输入设备路径后按回车连接</source>
        <translation>Choose a serial port, or type a device path and press Enter to connect</translation>
    </message>
    <message>
        <source>连接后复位</source>
        <translation>Home after connecting</translation>
    </message>
    <message>
        <source>连接设备后先执行复位（$H）；没有限位开关的控制板请关闭</source>
        <translation>Home the machine ($H) after connecting; turn this off for boards without limit switches</translation>
    </message>
    <message>
        <source>未找到串口</source>
        <translation>No serial port found</translation>
    </message>
    <message>
        <source>已解除报警</source>
        <translation>Alarm cleared</translation>
    </message>
    <message>
        <source>正在复位…</source>
        <translation>Homing…</translation>
    </message>
    <message>
        <source>复位完成</source>
        <translation>Homing done</translation>
    </message>
    <message>
        <source>实时调整：速度 %1%，功率 %2%</source>
        <translation>Override: speed %1%, power %2%</translation>
    </message>
    <message>
        <source>任务未开始：机器处于报警状态，请先复位或解锁</source>
        <translation>Job not started: the machine is in alarm; home or unlock it first</translation>
    </message>
    <message>
        <source>任务未开始：控制板没有报告最大功率（$30）</source>
        <translation>Job not started: the board did not report its maximum power ($30)</translation>
    </message>
    <message>
        <source>控制器只发送无法识别的回复，任务已停止</source>
        <translation>The controller sent only unreadable replies; the job was stopped</translation>
    </message>
    <message>
        <source>标准GRBL控制板：F = 速度(mm/s) × 60 (mm/min)，功率按控制板的 $30 换算</source>
        <translation>Standard GRBL board: F = speed (mm/s) × 60 (mm/min), power scaled by the board&apos;s $30</translation>
    </message>
    <message>
        <source>厂家控制板：F = 速度(mm/s) × 80，功率 S 0–1000</source>
        <translation>Maker&apos;s board: F = speed (mm/s) × 80, power S 0–1000</translation>
    </message>
    <message>
        <source>机器报警</source>
        <translation>Machine alarm</translation>
    </message>
    <message>
        <source>解锁 ($X)</source>
        <translation>Unlock ($X)</translation>
    </message>
    <message>
        <source>复位 ($H)</source>
        <translation>Home ($H)</translation>
    </message>
    <message>
        <source>控制器报警 %1：%2</source>
        <translation>Controller alarm %1: %2</translation>
    </message>
    <message>
        <source>机器已锁定，不接受新任务，位置可能已丢失。请检查机器后复位（$H）以重新确定位置；如果确定位置无误，也可以解锁（$X）。</source>
        <translation>The machine is locked and takes no new job; its position may be lost. Check the machine, then home it ($H) to find its position again, or unlock it ($X) if you are sure the position is right.</translation>
    </message>
    <message>
        <source>绝对坐标</source>
        <translation>Absolute coordinates</translation>
    </message>
    <message>
        <source>当前位置</source>
        <translation>Current position</translation>
    </message>
    <message>
        <source>用户原点</source>
        <translation>User origin</translation>
    </message>
    <message>
        <source>任务从哪里开始：设计自身的坐标，任务开始时激光头的位置，或设定的用户原点</source>
        <translation>Where jobs start: the design&apos;s own coordinates, the head&apos;s position when the job starts, or the user origin</translation>
    </message>
    <message>
        <source>左上角</source>
        <translation>top left corner</translation>
    </message>
    <message>
        <source>上边中点</source>
        <translation>middle of the top edge</translation>
    </message>
    <message>
        <source>右上角</source>
        <translation>top right corner</translation>
    </message>
    <message>
        <source>左边中点</source>
        <translation>middle of the left edge</translation>
    </message>
    <message>
        <source>中心</source>
        <translation>centre</translation>
    </message>
    <message>
        <source>右边中点</source>
        <translation>middle of the right edge</translation>
    </message>
    <message>
        <source>左下角</source>
        <translation>bottom left corner</translation>
    </message>
    <message>
        <source>下边中点</source>
        <translation>middle of the bottom edge</translation>
    </message>
    <message>
        <source>右下角</source>
        <translation>bottom right corner</translation>
    </message>
    <message>
        <source>设计外框的%1对准原点</source>
        <translation>The %1 of the design&apos;s box lands on the origin</translation>
    </message>
    <message>
        <source>设为原点</source>
        <translation>Set origin</translation>
    </message>
    <message>
        <source>把激光头当前的位置设为用户原点</source>
        <translation>Take the head&apos;s current position as the user origin</translation>
    </message>
    <message>
        <source>起始位置:</source>
        <translation>Start from:</translation>
    </message>
    <message>
        <source>原点 X %1 Y %2 mm</source>
        <translation>Origin X %1 Y %2 mm</translation>
    </message>
    <message>
        <source>有空气辅助（M8/M9）</source>
        <translation>Air assist fitted (M8/M9)</translation>
    </message>
    <message>
        <source>控制板的冷却输出接有气泵：任务保留M8/M9；不勾选时不发送这些行</source>
        <translation>An air pump is wired to the board&apos;s coolant output: jobs keep M8/M9; unchecked, those lines are not sent</translation>
    </message>
    <message>
        <source>用户原点已设为 X %1 Y %2 mm</source>
        <translation>User origin set to X %1 Y %2 mm</translation>
    </message>
    <message>
        <source>任务未开始：激光模式（$32）未打开</source>
        <translation>Job not started: laser mode ($32) is off</translation>
    </message>
    <message>
        <source>任务未开始：控制器没有报告激光头的位置</source>
        <translation>Job not started: the controller did not report the head&apos;s position</translation>
    </message>
    <message>
        <source>激光头仍在移动，请等它停下后再试</source>
        <translation>The head is still moving; try again once it stands still</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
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
    <message>
        <source>设计文件 (%1)</source>
        <translation>Designs (%1)</translation>
    </message>
    <message>
        <source>无法打开这些文件：
%1</source>
        <translation>These files cannot be opened:
%1</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>可打开的文件 (%1)</source>
        <translation>All supported files (%1)</translation>
    </message>
    <message>
        <source>DXF 图纸 (%1)</source>
        <translation>DXF drawings (%1)</translation>
    </message>
    <message>
        <source>PLT 绘图 (%1)</source>
        <translation>PLT plots (%1)</translation>
    </message>
    <message>
        <source>图片 (%1)</source>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>把图纸、绘图、图片或 SVG 文件加入当前设计</source>
        <translation>Add drawings, plots, pictures or SVG files to the current design</translation>
    </message>
    <message>
        <source>显示整个设计，没有设计时显示整个工作区域</source>
        <translation>Show the whole design, or the whole work area when the design is empty</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>用这些文件新建设计，还是把它们加入当前设计？</source>
        <translation>Start a new design from these files, or add them to the current design?</translation>
    </message>
    <message>
        <source>新建设计</source>
        <translation>New design</translation>
    </message>
    <message>
        <source>加入当前设计</source>
        <translation>Add to current design</translation>
    </message>
    <message>
        <source>控制器终端</source>
        <translation>Controller console</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>机器报警</source>
        <translation>Machine alarm</translation>
    </message>
    <message>
        <source>机器处于报警状态，位置可能已丢失。请先复位（$H）或解锁（$X）。</source>
        <translation>The machine is in alarm and its position may be lost. Home ($H) or unlock ($X) it first.</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>%1 已存在。要替换它吗？</source>
        <translation>%1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>程序上次意外退出时留下了未保存的设计（%1）。恢复它吗？</source>
        <translation>The program ended unexpectedly and left an unsaved design (%1). Restore it?</translation>
    </message>
    <message>
        <source>以后再说</source>
        <translation>Keep for later</translation>
    </message>
    <message>
        <source>材料测试...</source>
        <translation>Material test...</translation>
    </message>
    <message>
        <source>添加一组功率和速度各不相同的小方块，用来找出新材料的参数</source>
        <translation>Add a grid of small squares, each with its own power and speed, to find the settings for a new material</translation>
    </message>
    <message>
        <source>材料测试</source>
        <translation>Material test</translation>
    </message>
    <message>
        <source>设计中没有可以加入图形的组</source>
        <translation>The design has no group to add shapes to</translation>
    </message>
    <message>
        <source>激光模式未打开</source>
        <translation>Laser mode is off</translation>
    </message>
    <message>
        <source>任务使用动态功率（M4），但控制板的激光模式未打开（$32=0）。这样激光头会在每个拐角停下，拐角处会烧得更深。

可以在控制台发送 $32=1 打开激光模式后再开始。仍然开始任务吗？</source>
        <translation>The job uses dynamic power (M4), but the board&apos;s laser mode is off ($32=0). The head will then stop at every corner, and corners burn deeper.

You can send $32=1 from the console to switch laser mode on, then start again. Start the job anyway?</translation>
    </message>
    <message>
        <source>仍然开始</source>
        <translation>Start anyway</translation>
    </message>
    <message>
        <source>合并</source>
        <translation>Union</translation>
    </message>
    <message>
        <source>把选中的闭合图形合并为一个路径</source>
        <translation>Join the selected closed shapes into one path</translation>
    </message>
    <message>
        <source>相减</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>从第一个选中的图形中减去其余图形</source>
        <translation>Take the other selected shapes away from the first one</translation>
    </message>
    <message>
        <source>相交</source>
        <translation>Intersection</translation>
    </message>
    <message>
        <source>只保留选中图形共同覆盖的区域</source>
        <translation>Keep only the area all selected shapes cover</translation>
    </message>
    <message>
        <source>排除重叠</source>
        <translation>Exclusive or</translation>
    </message>
    <message>
        <source>保留选中图形不重叠的区域</source>
        <translation>Keep the areas where the selected shapes do not overlap</translation>
    </message>
    <message>
        <source>偏移轮廓...</source>
        <translation>Offset outline...</translation>
    </message>
    <message>
        <source>在选中的闭合图形旁添加向外或向内偏移的轮廓</source>
        <translation>Add an outline moved outward or inward beside each selected closed shape</translation>
    </message>
    <message>
        <source>偏移轮廓</source>
        <translation>Offset outline</translation>
    </message>
    <message>
        <source>正值向外偏移，负值向内偏移</source>
        <translation>Positive values move outward, negative values inward</translation>
    </message>
    <message>
        <source>圆角</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>尖角</source>
        <translation>Miter</translation>
    </message>
    <message>
        <source>方角</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>距离:</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>拐角:</source>
        <translation>Corners:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>MaterialPresets</name>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>存为预设</source>
        <translation>Save as preset</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>把当前的功率、速度、次数和行距存为材料预设（名称写在列表框中）</source>
        <translation>Save the current power, speed, passes and line spacing as a material preset (type its name in the list box)</translation>
    </message>
    <message>
        <source>把材料预设的参数用于选中的元素</source>
        <translation>Apply the preset&apos;s parameters to the selected elements</translation>
    </message>
    <message>
        <source>材料预设:</source>
        <translation>Material preset:</translation>
    </message>
    <message>
        <source>预设名称</source>
        <translation>Preset name</translation>
    </message>
    <message>
        <source>功率 %1% 速度 %2% %3 次</source>
        <translation>Power %1% speed %2% %3 passes</translation>
    </message>
</context>
<context>
    <name>MaterialTest</name>
    <message>
        <source>%1必须在 %2% 到 %3% 之间</source>
        <translation>%1 must be between %2% and %3%</translation>
    </message>
    <message>
        <source>%1的步数必须在 1 到 %2 之间</source>
        <translation>%1 steps must be between 1 and %2</translation>
    </message>
    <message>
        <source>%1从 %2% 到 %3% 只有 %4 个整数百分比，步数 %5 太多</source>
        <translation>%1 from %2% to %3% has only %4 whole percentages: %5 steps are too many</translation>
    </message>
    <message>
        <source>功率</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>方块边长必须在 %1 到 %2 mm 之间</source>
        <translation>The square size must be between %1 and %2 mm</translation>
    </message>
    <message>
        <source>间距必须在 0 到 %1 mm 之间</source>
        <translation>The gap must be between 0 and %1 mm</translation>
    </message>
    <message>
        <source>测试图 %1 × %2 mm 大于工作区 %3 × %4 mm；请减少步数、方块边长或间距</source>
        <translation>The test grid of %1 × %2 mm is larger than the work area of %3 × %4 mm; use fewer steps, smaller squares or a smaller gap</translation>
    </message>
    <message>
        <source>列：功率 %，行：速度 %</source>
        <translation>Columns: power %, rows: speed %</translation>
    </message>
</context>
<context>
    <name>MaterialTestDialog</name>
    <message>
        <source>材料测试</source>
        <translation>Material test</translation>
    </message>
    <message>
        <source>填充雕刻</source>
        <translation>Fill engraving</translation>
    </message>
    <message>
        <source>沿边切割</source>
        <translation>Cut along the outline</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>步数</source>
        <translation>steps</translation>
    </message>
    <message>
        <source>功率（列）:</source>
        <translation>Power (columns):</translation>
    </message>
    <message>
        <source>速度（行）:</source>
        <translation>Speed (rows):</translation>
    </message>
    <message>
        <source>方块边长:</source>
        <translation>Square size:</translation>
    </message>
    <message>
        <source>方块间距:</source>
        <translation>Gap between squares:</translation>
    </message>
    <message>
        <source>雕刻模式:</source>
        <translation>Engraving Mode:</translation>
    </message>
    <message>
        <source>功率和速度是控制台打印功率和速度的百分比。标签以 %1% 功率、%2% 速度雕刻。</source>
        <translation>Power and speed are percentages of the print power and speed set in the console. The labels are engraved at %1% power and %2% speed.</translation>
    </message>
</context>
<context>
    <name>PreviewPlayback</name>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>已用 %1&#x3000;剩余 %2</source>
        <translation>Elapsed %1&#x3000;remaining %2</translation>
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
    <name>Scene</name>
    <message>
        <source>修改属性</source>
        <translation>Change Properties</translation>
    </message>
    <message>
        <source>创建副本</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>取消组合</source>
        <translation>Ungroup</translation>
    </message>
    <message>
        <source>图片中没有可描摹的内容。</source>
        <translation>There is nothing to trace in the picture.</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>微移</source>
        <translation>Nudge</translation>
    </message>
    <message>
        <source>描摹</source>
        <translation>Trace</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>没有可放置合并路径的图层。</source>
        <translation>There is no layer to put the merged path in.</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>组合</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>置于底层</source>
        <translation>Send to Back</translation>
    </message>
    <message>
        <source>置于顶层</source>
        <translation>Bring to Front</translation>
    </message>
    <message>
        <source>输入文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>镜像</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>合并</source>
        <translation>Union</translation>
    </message>
    <message>
        <source>相减</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>相交</source>
        <translation>Intersection</translation>
    </message>
    <message>
        <source>排除重叠</source>
        <translation>Exclusive or</translation>
    </message>
    <message>
        <source>只能对闭合的图形（矩形、椭圆、路径）进行此操作；请先分解组合。</source>
        <translation>This works only on closed shapes (rectangles, ellipses, paths); ungroup groups first.</translation>
    </message>
    <message>
        <source>请选择至少两个闭合图形。</source>
        <translation>Select at least two closed shapes.</translation>
    </message>
    <message>
        <source>结果为空：所选图形没有留下任何区域。</source>
        <translation>The result is empty: nothing of the selected shapes is left.</translation>
    </message>
    <message>
        <source>没有可放置结果路径的图层。</source>
        <translation>There is no layer to place the resulting path in.</translation>
    </message>
    <message>
        <source>偏移轮廓</source>
        <translation>Offset outline</translation>
    </message>
    <message>
        <source>请选择闭合的图形（矩形、椭圆、路径）。</source>
        <translation>Select closed shapes (rectangles, ellipses, paths).</translation>
    </message>
    <message>
        <source>向内偏移后图形不再有任何区域。</source>
        <translation>Moved inward that far, the shape has no area left.</translation>
    </message>
</context>
<context>
    <name>SceneImport</name>
    <message>
        <source>美国测量英里</source>
        <translation>US survey miles</translation>
    </message>
    <message>
        <source>美国测量码</source>
        <translation>US survey yards</translation>
    </message>
    <message>
        <source>美国测量英寸</source>
        <translation>US survey inches</translation>
    </message>
    <message>
        <source>美国测量英尺</source>
        <translation>US survey feet</translation>
    </message>
    <message>
        <source>秒差距</source>
        <translation>parsecs</translation>
    </message>
    <message>
        <source>光年</source>
        <translation>light years</translation>
    </message>
    <message>
        <source>天文单位</source>
        <translation>astronomical units</translation>
    </message>
    <message>
        <source>百万千米</source>
        <translation>gigametres</translation>
    </message>
    <message>
        <source>百米</source>
        <translation>hectometres</translation>
    </message>
    <message>
        <source>十米</source>
        <translation>decametres</translation>
    </message>
    <message>
        <source>分米</source>
        <translation>decimetres</translation>
    </message>
    <message>
        <source>微米</source>
        <translation>microns</translation>
    </message>
    <message>
        <source>纳米</source>
        <translation>nanometres</translation>
    </message>
    <message>
        <source>埃</source>
        <translation>ångströms</translation>
    </message>
    <message>
        <source>码</source>
        <translation>yards</translation>
    </message>
    <message>
        <source>密耳</source>
        <translation>mils</translation>
    </message>
    <message>
        <source>微英寸</source>
        <translation>microinches</translation>
    </message>
    <message>
        <source>千米</source>
        <translation>kilometres</translation>
    </message>
    <message>
        <source>米</source>
        <translation>metres</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>centimetres</translation>
    </message>
    <message>
        <source>毫米</source>
        <translation>millimetres</translation>
    </message>
    <message>
        <source>英里</source>
        <translation>miles</translation>
    </message>
    <message>
        <source>英尺</source>
        <translation>feet</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inches</translation>
    </message>
    <message>
        <source>未注明</source>
        <translation>none given</translation>
    </message>
    <message>
        <source>%1：超过 %2 个%3的上限，只导入了上限以内的部分</source>
        <translation>%1: past the cap of %2 %3; only what came first was imported</translation>
    </message>
    <message>
        <source>%1：图纸单位 %2 → 毫米 ×%3</source>
        <translation>%1: drawing units: %2 → mm ×%3</translation>
    </message>
    <message>
        <source>%1：图纸未注明单位，按毫米读取</source>
        <translation>%1: drawing units: none given → read as millimetres</translation>
    </message>
    <message>
        <source>%1 中有未导入的内容：%2</source>
        <translation>Some content of %1 was not imported: %2</translation>
    </message>
    <message>
        <source>%1 中没有可导入的图形</source>
        <translation>%1 holds nothing that can be imported</translation>
    </message>
    <message>
        <source>%1 中没有可导入的图形（未导入：%2）</source>
        <translation>%1 holds nothing that can be imported (left out: %2)</translation>
    </message>
    <message>
        <source>不是 SVG 文件</source>
        <translation>Not an SVG file</translation>
    </message>
    <message>
        <source>图片 %1 大于工作区，已缩小到工作区大小</source>
        <translation>The picture %1 is larger than the work area and was scaled down to fit</translation>
    </message>
    <message>
        <source>文件中没有可插入的图形</source>
        <translation>The file holds nothing that can be inserted</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>The file is empty</translation>
    </message>
    <message>
        <source>无法导入 %1：%2</source>
        <translation>Cannot import %1: %2</translation>
    </message>
    <message>
        <source>无法导入 %1：不支持这种文件</source>
        <translation>Cannot import %1: this kind of file is not supported</translation>
    </message>
    <message>
        <source>无法导入 %1：设计中没有绘图层</source>
        <translation>Cannot import %1: the design has no drawing layer</translation>
    </message>
    <message>
        <source>无法导入图片 %1：%2</source>
        <translation>Cannot import the picture %1: %2</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>设计中没有绘图层</source>
        <translation>The design has no drawing layer</translation>
    </message>
</context>
</TS>
