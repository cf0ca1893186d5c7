<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="zh_CN">
<context>
    <name>ControllerConsole</name>
    <message>
        <source>发送</source>
        <translation>보내기</translation>
    </message>
    <message>
        <source>当前位置:</source>
        <translation>현재 위치:</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>경보: %1</translation>
    </message>
    <message>
        <source>控制台</source>
        <translation>콘솔</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>연결 안 됨</translation>
    </message>
    <message>
        <source>机器状态:</source>
        <translation>기계 상태:</translation>
    </message>
    <message>
        <source>输入控制器命令，例如 $$</source>
        <translation>컨트롤러 명령 입력 (예: $$)</translation>
    </message>
</context>
<context>
    <name>DesignNotice</name>
    <message>
        <source>设计提示</source>
        <translation>디자인 알림</translation>
    </message>
</context>
<context>
    <name>DesignReport</name>
    <message>
        <source>加工时激光头将移出工作区域（含超程）：左 %1 mm，上 %2 mm，右 %3 mm，下 %4 mm。</source>
        <translation>작업 중 헤드가 작업 영역 밖으로 이동합니다(오버스캔 포함): 왼쪽 %1 mm, 위 %2 mm, 오른쪽 %3 mm, 아래 %4 mm.</translation>
    </message>
    <message>
        <source>设计中有些内容无法按原样显示和加工：</source>
        <translation>디자인의 일부 내용은 그대로 표시하거나 가공할 수 없습니다:</translation>
    </message>
    <message>
        <source>设计超出工作区域：左 %1 mm，上 %2 mm，右 %3 mm，下 %4 mm。</source>
        <translation>디자인이 작업 영역을 벗어납니다: 왼쪽 %1 mm, 위 %2 mm, 오른쪽 %3 mm, 아래 %4 mm.</translation>
    </message>
</context>
<context>
    <name>DesignView</name>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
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
        <translation>X축 절단 보정:</translation>
    </message>
    <message>
        <source>y轴切割插补:</source>
        <translation>Y축 절단 보정:</translation>
    </message>
    <message>
        <source>位置X:</source>
        <translation>위치 X:</translation>
    </message>
    <message>
        <source>位置Y:</source>
        <translation>위치 Y:</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>매개변수 저장</translation>
    </message>
    <message>
        <source>加载插补参数测试图</source>
        <translation>보정값 테스트 도안 불러오기</translation>
    </message>
    <message>
        <source>加载测试图</source>
        <translation>테스트 도안 불러오기</translation>
    </message>
    <message>
        <source>半色调</source>
        <translation>하프톤</translation>
    </message>
    <message>
        <source>参数介绍说明</source>
        <translation>매개변수 소개 및 설명</translation>
    </message>
    <message>
        <source>参数详解</source>
        <translation>매개변수 설명</translation>
    </message>
    <message>
        <source>变换</source>
        <translation>변환</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>오른쪽 정렬</translation>
    </message>
    <message>
        <source>图像</source>
        <translation>이미지</translation>
    </message>
    <message>
        <source>图像模式:</source>
        <translation>이미지 모드:</translation>
    </message>
    <message>
        <source>抖动 (Floyd-Steinberg)</source>
        <translation>디더링 (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>抖动 (Jarvis-Judice-Ninke)</source>
        <translation>디더링 (Jarvis-Judice-Ninke)</translation>
    </message>
    <message>
        <source>抖动 (Stucki)</source>
        <translation>디더링 (Stucki)</translation>
    </message>
    <message>
        <source>抖动 (Atkinson)</source>
        <translation>디더링 (Atkinson)</translation>
    </message>
    <message>
        <source>抖动 (Sierra)</source>
        <translation>디더링 (Sierra)</translation>
    </message>
    <message>
        <source>有序抖动 (Bayer)</source>
        <translation>순서 디더링 (Bayer)</translation>
    </message>
    <message>
        <source>图像亮度</source>
        <translation>이미지 밝기</translation>
    </message>
    <message>
        <source>图像对比度</source>
        <translation>이미지 대비</translation>
    </message>
    <message>
        <source>伽马大于1时中间调变亮</source>
        <translation>감마가 1보다 크면 중간 톤이 밝아집니다</translation>
    </message>
    <message>
        <source>灰度雕刻最浅处的功率</source>
        <translation>회색 조각에서 가장 밝은 회색의 출력</translation>
    </message>
    <message>
        <source>灰度雕刻最深处的功率</source>
        <translation>회색 조각에서 가장 어두운 회색의 출력</translation>
    </message>
    <message>
        <source>负片</source>
        <translation>네거티브</translation>
    </message>
    <message>
        <source>显示原图</source>
        <translation>원본 보기</translation>
    </message>
    <message>
        <source>画布上显示原图而不是将要雕刻的效果</source>
        <translation>캔버스에 조각될 모습 대신 원본 이미지를 표시합니다</translation>
    </message>
    <message>
        <source>亮度:</source>
        <translation>밝기:</translation>
    </message>
    <message>
        <source>对比度:</source>
        <translation>대비:</translation>
    </message>
    <message>
        <source>伽马:</source>
        <translation>감마:</translation>
    </message>
    <message>
        <source>最小功率:</source>
        <translation>최소 출력:</translation>
    </message>
    <message>
        <source>最大功率:</source>
        <translation>최대 출력:</translation>
    </message>
    <message>
        <source>气泵辅助</source>
        <translation>에어 어시스트</translation>
    </message>
    <message>
        <source>雕刻此元素时打开气泵 (M8)，之后关闭 (M9)</source>
        <translation>이 항목을 가공하는 동안 에어를 켜고 (M8) 끝나면 끕니다 (M9)</translation>
    </message>
    <message>
        <source>M4 动态功率</source>
        <translation>M4 동적 출력</translation>
    </message>
    <message>
        <source>M3 恒定功率</source>
        <translation>M3 고정 출력</translation>
    </message>
    <message>
        <source>M4 随速度调整功率，加减速处不会烧深；M3 始终保持功率</source>
        <translation>M4는 속도에 따라 출력을 조절하여 가감속 구간이 더 깊게 타지 않습니다. M3는 출력을 일정하게 유지합니다</translation>
    </message>
    <message>
        <source>激光模式:</source>
        <translation>레이저 모드:</translation>
    </message>
    <message>
        <source>填充并切割</source>
        <translation>채우기 후 자르기</translation>
    </message>
    <message>
        <source>填充</source>
        <translation>채우기</translation>
    </message>
    <message>
        <source>字体对齐:</source>
        <translation>글꼴 정렬:</translation>
    </message>
    <message>
        <source>字体方向:</source>
        <translation>글꼴 방향:</translation>
    </message>
    <message>
        <source>字体样式:</source>
        <translation>글꼴 스타일:</translation>
    </message>
    <message>
        <source>字符</source>
        <translation>문자</translation>
    </message>
    <message>
        <source>字符之间的间距</source>
        <translation>문자 사이 간격</translation>
    </message>
    <message>
        <source>字间距:</source>
        <translation>자간:</translation>
    </message>
    <message>
        <source>宽度W:</source>
        <translation>너비 W:</translation>
    </message>
    <message>
        <source>将上述参数保存并且使用</source>
        <translation>위 매개변수를 저장하고 사용</translation>
    </message>
    <message>
        <source>将上述参数恢复为出厂设置</source>
        <translation>위 매개변수를 공장 설정으로 복원</translation>
    </message>
    <message>
        <source>居中对齐</source>
        <translation>가운데 정렬</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>왼쪽 정렬</translation>
    </message>
    <message>
        <source>引入机器X轴切割时重复定位精度误差，依靠算法弥补误差</source>
        <translation>X축 절단 시 기계의 반복 위치 정밀도 오차를 입력하면 알고리즘으로 보정합니다</translation>
    </message>
    <message>
        <source>引入机器y轴切割时重复定位精度误差，依靠算法弥补误差</source>
        <translation>Y축 절단 시 기계의 반복 위치 정밀도 오차를 입력하면 알고리즘으로 보정합니다</translation>
    </message>
    <message>
        <source>引入机器扫描时重复定位精度误差，依靠算法弥补误差</source>
        <translation>스캔 시 기계의 반복 위치 정밀도 오차를 입력하면 알고리즘으로 보정합니다</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>공장 기본값</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>출력</translation>
    </message>
    <message>
        <source>打印功率的百分比</source>
        <translation>출력 파워의 백분율</translation>
    </message>
    <message>
        <source>打印速度的百分比</source>
        <translation>출력 속도의 백분율</translation>
    </message>
    <message>
        <source>扫描角度</source>
        <translation>스캔 각도</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>기울임꼴</translation>
    </message>
    <message>
        <source>旋转:</source>
        <translation>회전:</translation>
    </message>
    <message>
        <source>无</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>每行之间的间距</source>
        <translation>줄 사이 간격</translation>
    </message>
    <message>
        <source>水平</source>
        <translation>가로</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>회색조</translation>
    </message>
    <message>
        <source>竖直</source>
        <translation>세로</translation>
    </message>
    <message>
        <source>行间距:</source>
        <translation>행간:</translation>
    </message>
    <message>
        <source>设置打印次数</source>
        <translation>출력 횟수 설정</translation>
    </message>
    <message>
        <source>设置打印线条之间隔</source>
        <translation>출력 라인 사이 간격 설정</translation>
    </message>
    <message>
        <source>边缘</source>
        <translation>윤곽</translation>
    </message>
    <message>
        <source>选中元素的x坐标</source>
        <translation>선택한 요소의 x 좌표</translation>
    </message>
    <message>
        <source>选中元素的y坐标</source>
        <translation>선택한 요소의 y 좌표</translation>
    </message>
    <message>
        <source>选中元素的宽度</source>
        <translation>선택한 요소의 너비</translation>
    </message>
    <message>
        <source>选中元素的高度</source>
        <translation>선택한 요소의 높이</translation>
    </message>
    <message>
        <source>锁定长宽比</source>
        <translation>가로세로 비율 고정</translation>
    </message>
    <message>
        <source>锁定长宽比，改动其中一个参数，另一个参数按比例变化</source>
        <translation>가로세로 비율을 고정하면 한 값을 바꿀 때 다른 값이 비율에 맞게 바뀝니다</translation>
    </message>
    <message>
        <source>阈值</source>
        <translation>임계값</translation>
    </message>
    <message>
        <source>隐藏设置</source>
        <translation>설정 숨기기</translation>
    </message>
    <message>
        <source>雕刻功率:</source>
        <translation>조각 파워:</translation>
    </message>
    <message>
        <source>雕刻插补:</source>
        <translation>조각 보정:</translation>
    </message>
    <message>
        <source>雕刻模式:</source>
        <translation>조각 모드:</translation>
    </message>
    <message>
        <source>雕刻次数:</source>
        <translation>조각 횟수:</translation>
    </message>
    <message>
        <source>雕刻行距:</source>
        <translation>조각 행 간격:</translation>
    </message>
    <message>
        <source>雕刻角度:</source>
        <translation>조각 각도:</translation>
    </message>
    <message>
        <source>雕刻转向距离:</source>
        <translation>조각 회전 거리:</translation>
    </message>
    <message>
        <source>雕刻边缘加减速区域</source>
        <translation>조각 가장자리의 가감속 구간</translation>
    </message>
    <message>
        <source>雕刻速度:</source>
        <translation>조각 속도:</translation>
    </message>
    <message>
        <source>高度H:</source>
        <translation>높이 H:</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>고급 설정</translation>
    </message>
    <message>
        <source>选中元素的旋转角度</source>
        <translation>선택한 요소의 회전 각도</translation>
    </message>
    <message>
        <source>文字的字号</source>
        <translation>텍스트의 글꼴 크기</translation>
    </message>
    <message>
        <source>字号:</source>
        <translation>크기:</translation>
    </message>
    <message>
        <source>双向扫描</source>
        <translation>양방향 스캔</translation>
    </message>
    <message>
        <source>单向扫描</source>
        <translation>단방향 스캔</translation>
    </message>
    <message>
        <source>交叉填充</source>
        <translation>크로스 해치</translation>
    </message>
    <message>
        <source>轮廓偏移填充</source>
        <translation>오프셋 채우기</translation>
    </message>
    <message>
        <source>填充的走法：双向或单向逐行扫描，交叉填充再以90°扫描一遍，轮廓偏移填充按行距由外向内切割同心轮廓</source>
        <translation>채우기 방식: 양방향 또는 단방향 행 스캔, 크로스 해치는 90°로 한 번 더 스캔, 오프셋 채우기는 행 간격으로 바깥에서 안쪽으로 동심 윤곽을 절단</translation>
    </message>
    <message>
        <source>切割轮廓按半个切缝宽度偏移：外轮廓向外，内孔向内；0 表示沿线切割</source>
        <translation>절단 윤곽을 커프 폭의 절반만큼 이동합니다: 바깥 윤곽은 바깥으로, 구멍은 안으로. 0은 선 위를 절단</translation>
    </message>
    <message>
        <source>填充样式:</source>
        <translation>채우기 패턴:</translation>
    </message>
    <message>
        <source>切缝宽度:</source>
        <translation>커프 폭:</translation>
    </message>
</context>
<context>
    <name>JobProgressDialog</name>
    <message>
        <source>取消</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>正在生成 G 代码…</source>
        <translation>G 코드 생성 중…</translation>
    </message>
    <message>
        <source>生成 G 代码</source>
        <translation>G 코드 생성</translation>
    </message>
</context>
<context>
    <name>LowerOperatePanel</name>
    <message>
        <source>X电机:</source>
        <translation>X 모터:</translation>
    </message>
    <message>
        <source>一行超出了控制器的接收缓存：%1</source>
        <translation>한 줄이 컨트롤러의 수신 버퍼보다 깁니다: %1</translation>
    </message>
    <message>
        <source>不勾选时，控制器拒绝任务中的一行会停止任务</source>
        <translation>선택하지 않으면 컨트롤러가 거부한 줄에서 작업이 정지됩니다</translation>
    </message>
    <message>
        <source>任务中没有任何内容</source>
        <translation>작업에 내용이 없습니다</translation>
    </message>
    <message>
        <source>任务中连接中断，任务已结束</source>
        <translation>작업 중 연결이 끊겨 작업이 종료되었습니다</translation>
    </message>
    <message>
        <source>任务因报警而停止：%1</source>
        <translation>경보로 작업이 정지되었습니다: %1</translation>
    </message>
    <message>
        <source>任务已停止：控制器拒绝了%1</source>
        <translation>작업이 정지되었습니다: 컨트롤러가 거부함 %1</translation>
    </message>
    <message>
        <source>任务已完成，但控制器拒绝了%1行</source>
        <translation>작업이 끝났지만 컨트롤러가 %1줄을 거부했습니다</translation>
    </message>
    <message>
        <source>使用滚轴</source>
        <translation>롤러 사용</translation>
    </message>
    <message>
        <source>使用滚轴替代X轴</source>
        <translation>X축 대신 롤러 사용</translation>
    </message>
    <message>
        <source>使用滚轴替代Y轴</source>
        <translation>Y축 대신 롤러 사용</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>停止打印</source>
        <translation>출력 정지</translation>
    </message>
    <message>
        <source>加速度X:</source>
        <translation>가속도 X:</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>업그레이드</translation>
    </message>
    <message>
        <source>升级固件期间请勿断开设备。是否开始升级？</source>
        <translation>펌웨어 업그레이드 중에는 장치를 분리하지 마십시오. 업그레이드를 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>升级设备固件</source>
        <translation>장치 펌웨어 업그레이드</translation>
    </message>
    <message>
        <source>反向旋转</source>
        <translation>역방향</translation>
    </message>
    <message>
        <source>发现新固件，请点击固件升级按钮手动升级固件</source>
        <translation>새 펌웨어가 있습니다. 펌웨어 업그레이드 버튼을 눌러 직접 업그레이드하십시오</translation>
    </message>
    <message>
        <source>向上移动</source>
        <translation>위로 이동</translation>
    </message>
    <message>
        <source>向下移动</source>
        <translation>아래로 이동</translation>
    </message>
    <message>
        <source>向右移动</source>
        <translation>오른쪽으로 이동</translation>
    </message>
    <message>
        <source>向左移动</source>
        <translation>왼쪽으로 이동</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>펌웨어 업그레이드</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>원점 복귀</translation>
    </message>
    <message>
        <source>复位超时，控制器已重启</source>
        <translation>원점 복귀 시간이 초과되어 컨트롤러를 재시작했습니다</translation>
    </message>
    <message>
        <source>定位功率:</source>
        <translation>조준 출력:</translation>
    </message>
    <message>
        <source>定位工具</source>
        <translation>포인터</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>너비:</translation>
    </message>
    <message>
        <source>工作宽度</source>
        <translation>작업 너비</translation>
    </message>
    <message>
        <source>工作高度</source>
        <translation>작업 높이</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>정지됨</translation>
    </message>
    <message>
        <source>已完成升级，请重新连接</source>
        <translation>업그레이드가 완료되었습니다. 다시 연결하십시오</translation>
    </message>
    <message>
        <source>已断开链接：%1</source>
        <translation>연결 끊김: %1</translation>
    </message>
    <message>
        <source>已是最新版本，无需升级</source>
        <translation>이미 최신 버전이므로 업그레이드가 필요 없습니다</translation>
    </message>
    <message>
        <source>已有任务在运行</source>
        <translation>이미 작업이 실행 중입니다</translation>
    </message>
    <message>
        <source>已连接到%1</source>
        <translation>%1에 연결됨</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>开始打印</source>
        <translation>출력 시작</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>기본 설정 복원</translation>
    </message>
    <message>
        <source>恢复默认设置将清除控制器中保存的全部设置。是否继续？</source>
        <translation>기본 설정을 복원하면 컨트롤러에 저장된 모든 설정이 지워집니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>출력</translation>
    </message>
    <message>
        <source>打印功率:</source>
        <translation>출력 파워:</translation>
    </message>
    <message>
        <source>打印完成</source>
        <translation>출력 완료</translation>
    </message>
    <message>
        <source>打印速度:</source>
        <translation>출력 속도:</translation>
    </message>
    <message>
        <source>打开和关闭定位工具</source>
        <translation>포인터 켜기/끄기</translation>
    </message>
    <message>
        <source>打开和关闭定位激光</source>
        <translation>저출력 조준 레이저 켜기/끄기</translation>
    </message>
    <message>
        <source>打开激光</source>
        <translation>조준 레이저</translation>
    </message>
    <message>
        <source>报警后机器已锁定：请复位或解锁</source>
        <translation>경보 후 기계가 잠겼습니다: 원점 복귀하거나 잠금을 해제하십시오</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>경보: %1</translation>
    </message>
    <message>
        <source>控制台命令未发送：%1</source>
        <translation>콘솔 명령을 보내지 않았습니다: %1</translation>
    </message>
    <message>
        <source>控制器回复过长，已丢弃</source>
        <translation>컨트롤러의 너무 긴 응답을 버렸습니다</translation>
    </message>
    <message>
        <source>控制器在任务中重启，任务已结束</source>
        <translation>작업 중 컨트롤러가 재시작되어 작업이 종료되었습니다</translation>
    </message>
    <message>
        <source>控制器在等待操作：%1</source>
        <translation>컨트롤러가 조작을 기다립니다: %1</translation>
    </message>
    <message>
        <source>控制器拒绝了一行：%1</source>
        <translation>컨트롤러가 한 줄을 거부했습니다: %1</translation>
    </message>
    <message>
        <source>控制器拒绝了命令%1</source>
        <translation>컨트롤러가 명령을 거부했습니다: %1</translation>
    </message>
    <message>
        <source>控制器拒绝某行时继续任务</source>
        <translation>컨트롤러가 줄을 거부해도 작업 계속</translation>
    </message>
    <message>
        <source>控制器接收缓存太小，已拒绝连接</source>
        <translation>컨트롤러의 수신 버퍼가 너무 작아 연결을 거부했습니다</translation>
    </message>
    <message>
        <source>控制器无响应，任务已停止</source>
        <translation>컨트롤러가 응답하지 않아 작업을 정지했습니다</translation>
    </message>
    <message>
        <source>数据传输:</source>
        <translation>데이터 전송:</translation>
    </message>
    <message>
        <source>数据包传输超时，任务已结束</source>
        <translation>패키지 전송 시간이 초과되어 작업이 종료되었습니다</translation>
    </message>
    <message>
        <source>新的连接结束了正在运行的任务</source>
        <translation>새 연결로 실행 중인 작업이 종료되었습니다</translation>
    </message>
    <message>
        <source>无此设备的固件</source>
        <translation>이 장치용 펌웨어 없음</translation>
    </message>
    <message>
        <source>普通GRBL 1.1控制板：不发送厂家扩展命令，下次连接时生效</source>
        <translation>일반 GRBL 1.1 보드: 제조사 확장 명령을 보내지 않으며 다음 연결부터 적용됩니다</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>暂停打印</source>
        <translation>출력 일시 정지</translation>
    </message>
    <message>
        <source>最大x轴加速度</source>
        <translation>X축 최대 가속도</translation>
    </message>
    <message>
        <source>最大y轴加速度</source>
        <translation>Y축 최대 가속도</translation>
    </message>
    <message>
        <source>最大y轴运行速度</source>
        <translation>Y축 최대 이동 속도</translation>
    </message>
    <message>
        <source>最大速度X:</source>
        <translation>최대 속도 X:</translation>
    </message>
    <message>
        <source>未知硬件，无法升级</source>
        <translation>알 수 없는 하드웨어라 업그레이드할 수 없습니다</translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation>연결 안 됨...</translation>
    </message>
    <message>
        <source>标准GRBL控制板</source>
        <translation>표준 GRBL 보드</translation>
    </message>
    <message>
        <source>标准GRBL控制板不支持：%1</source>
        <translation>표준 GRBL 보드에서는 사용할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>正向旋转</source>
        <translation>정방향</translation>
    </message>
    <message>
        <source>正在升级，请等待...</source>
        <translation>업그레이드 중입니다. 잠시 기다리십시오...</translation>
    </message>
    <message>
        <source>正在打印...</source>
        <translation>출력 중...</translation>
    </message>
    <message>
        <source>正在查找设备...</source>
        <translation>장치를 찾는 중...</translation>
    </message>
    <message>
        <source>没有发送任务</source>
        <translation>작업을 보내지 않았습니다</translation>
    </message>
    <message>
        <source>没有控制器应答，请检查连接和电源</source>
        <translation>컨트롤러가 응답하지 않습니다. 케이블과 전원을 확인하십시오</translation>
    </message>
    <message>
        <source>滚轴</source>
        <translation>롤러</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>移动距离</source>
        <translation>이동 거리</translation>
    </message>
    <message>
        <source>移动距离:</source>
        <translation>이동 거리:</translation>
    </message>
    <message>
        <source>移动速度:</source>
        <translation>이동 속도:</translation>
    </message>
    <message>
        <source>程序中没有这台设备的固件</source>
        <translation>프로그램에 이 장치용 펌웨어가 없습니다</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>自动查找和连接设备</source>
        <translation>장치를 자동으로 찾아 연결</translation>
    </message>
    <message>
        <source>获取位置</source>
        <translation>위치 읽기</translation>
    </message>
    <message>
        <source>获取设备位置</source>
        <translation>장치 위치 읽기</translation>
    </message>
    <message>
        <source>设备位置X:</source>
        <translation>장치 위치 X:</translation>
    </message>
    <message>
        <source>设备位置Y:</source>
        <translation>장치 위치 Y:</translation>
    </message>
    <message>
        <source>设备的X轴坐标</source>
        <translation>장치의 X축 좌표</translation>
    </message>
    <message>
        <source>设备的Y轴坐标</source>
        <translation>장치의 Y축 좌표</translation>
    </message>
    <message>
        <source>设定位置</source>
        <translation>위치 설정</translation>
    </message>
    <message>
        <source>设定设备位置</source>
        <translation>장치 위치 설정</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>调节和定位激光功率</source>
        <translation>조준 레이저 출력</translation>
    </message>
    <message>
        <source>调节定位和移动速度</source>
        <translation>위치 확인 및 이동 속도 조절</translation>
    </message>
    <message>
        <source>调节打印激光功率</source>
        <translation>출력 레이저 파워 조절</translation>
    </message>
    <message>
        <source>调节打印速度</source>
        <translation>출력 속도 조절</translation>
    </message>
    <message>
        <source>边框定位</source>
        <translation>프레임</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>隐藏设置</source>
        <translation>설정 숨기기</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>높이:</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>고급 설정</translation>
    </message>
    <message>
        <source>默认设置</source>
        <translation>기본 설정</translation>
    </message>
    <message>
        <source>激光头沿设计的外框走一圈，检查加工位置</source>
        <translation>레이저 헤드가 디자인의 바깥 테두리를 따라 움직여 가공 위치를 확인합니다</translation>
    </message>
    <message>
        <source>激光头回到机器原点</source>
        <translation>레이저 헤드를 기계 원점으로 이동합니다</translation>
    </message>
    <message>
        <source>选择或输入串口，例如 /dev/ttyUSB0</source>
        <translation>직렬 포트를 선택하거나 입력하세요. 예: /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>选择串口，或输入设备路径后按回车连接</source>
        <translation>직렬 포트를 선택하거나 장치 경로를 입력한 후 Enter 키를 눌러 연결하세요</translation>
    </message>
    <message>
        <source>连接后复位</source>
        <translation>연결 후 원점 복귀</translation>
    </message>
    <message>
        <source>连接设备后先执行复位（$H）；没有限位开关的控制板请关闭</source>
        <translation>연결 후 원점 복귀($H)를 실행합니다. 리밋 스위치가 없는 보드는 끄십시오</translation>
    </message>
    <message>
        <source>未找到串口</source>
        <translation>직렬 포트를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>已解除报警</source>
        <translation>알람이 해제되었습니다</translation>
    </message>
    <message>
        <source>正在复位…</source>
        <translation>원점 복귀 중…</translation>
    </message>
    <message>
        <source>复位完成</source>
        <translation>원점 복귀 완료</translation>
    </message>
    <message>
        <source>实时调整：速度 %1%，功率 %2%</source>
        <translation>실시간 조정: 속도 %1%, 출력 %2%</translation>
    </message>
    <message>
        <source>任务未开始：机器处于报警状态，请先复位或解锁</source>
        <translation>작업이 시작되지 않았습니다: 기계가 알람 상태입니다. 먼저 원점 복귀하거나 잠금 해제하십시오</translation>
    </message>
    <message>
        <source>任务未开始：控制板没有报告最大功率（$30）</source>
        <translation>작업이 시작되지 않았습니다: 보드가 최대 출력($30)을 보고하지 않았습니다</translation>
    </message>
    <message>
        <source>控制器只发送无法识别的回复，任务已停止</source>
        <translation>컨트롤러가 인식할 수 없는 응답만 보내 작업을 중지했습니다</translation>
    </message>
    <message>
        <source>标准GRBL控制板：F = 速度(mm/s) × 60 (mm/min)，功率按控制板的 $30 换算</source>
        <translation>표준 GRBL 보드: F = 속도(mm/s) × 60 (mm/min), 출력은 보드의 $30 기준</translation>
    </message>
    <message>
        <source>厂家控制板：F = 速度(mm/s) × 80，功率 S 0–1000</source>
        <translation>제조사 보드: F = 속도(mm/s) × 80, 출력 S 0–1000</translation>
    </message>
    <message>
        <source>机器报警</source>
        <translation>기계 알람</translation>
    </message>
    <message>
        <source>解锁 ($X)</source>
        <translation>잠금 해제 ($X)</translation>
    </message>
    <message>
        <source>复位 ($H)</source>
        <translation>원점 복귀 ($H)</translation>
    </message>
    <message>
        <source>控制器报警 %1：%2</source>
        <translation>컨트롤러 알람 %1: %2</translation>
    </message>
    <message>
        <source>机器已锁定，不接受新任务，位置可能已丢失。请检查机器后复位（$H）以重新确定位置；如果确定位置无误，也可以解锁（$X）。</source>
        <translation>기계가 잠겨 새 작업을 받지 않으며 위치가 손실되었을 수 있습니다. 기계를 확인한 후 원점 복귀($H)로 위치를 다시 잡거나, 위치가 확실하면 잠금 해제($X)하십시오.</translation>
    </message>
    <message>
        <source>绝对坐标</source>
        <translation>절대 좌표</translation>
    </message>
    <message>
        <source>当前位置</source>
        <translation>현재 위치</translation>
    </message>
    <message>
        <source>用户原点</source>
        <translation>사용자 원점</translation>
    </message>
    <message>
        <source>任务从哪里开始：设计自身的坐标，任务开始时激光头的位置，或设定的用户原点</source>
        <translation>작업 시작 위치: 디자인 자체 좌표, 작업 시작 시 레이저 헤드 위치 또는 설정한 사용자 원점</translation>
    </message>
    <message>
        <source>左上角</source>
        <translation>왼쪽 위 모서리</translation>
    </message>
    <message>
        <source>上边中点</source>
        <translation>위쪽 가장자리 중간</translation>
    </message>
    <message>
        <source>右上角</source>
        <translation>오른쪽 위 모서리</translation>
    </message>
    <message>
        <source>左边中点</source>
        <translation>왼쪽 가장자리 중간</translation>
    </message>
    <message>
        <source>中心</source>
        <translation>중심</translation>
    </message>
    <message>
        <source>右边中点</source>
        <translation>오른쪽 가장자리 중간</translation>
    </message>
    <message>
        <source>左下角</source>
        <translation>왼쪽 아래 모서리</translation>
    </message>
    <message>
        <source>下边中点</source>
        <translation>아래쪽 가장자리 중간</translation>
    </message>
    <message>
        <source>右下角</source>
        <translation>오른쪽 아래 모서리</translation>
    </message>
    <message>
        <source>设计外框的%1对准原点</source>
        <translation>디자인 외곽의 %1을(를) 원점에 맞춤</translation>
    </message>
    <message>
        <source>设为原点</source>
        <translation>원점으로 설정</translation>
    </message>
    <message>
        <source>把激光头当前的位置设为用户原点</source>
        <translation>레이저 헤드의 현재 위치를 사용자 원점으로 설정</translation>
    </message>
    <message>
        <source>起始位置:</source>
        <translation>시작 위치:</translation>
    </message>
    <message>
        <source>原点 X %1 Y %2 mm</source>
        <translation>원점 X %1 Y %2 mm</translation>
    </message>
    <message>
        <source>有空气辅助（M8/M9）</source>
        <translation>에어 어시스트 있음 (M8/M9)</translation>
    </message>
    <message>
        <source>控制板的冷却输出接有气泵：任务保留M8/M9；不勾选时不发送这些行</source>
        <translation>컨트롤러의 냉각 출력에 에어 펌프가 연결됨: 작업의 M8/M9를 보냅니다. 체크하지 않으면 이 줄들을 보내지 않습니다</translation>
    </message>
    <message>
        <source>用户原点已设为 X %1 Y %2 mm</source>
        <translation>사용자 원점을 X %1 Y %2 mm로 설정했습니다</translation>
    </message>
    <message>
        <source>任务未开始：激光模式（$32）未打开</source>
        <translation>작업이 시작되지 않았습니다: 레이저 모드($32)가 꺼져 있습니다</translation>
    </message>
    <message>
        <source>任务未开始：控制器没有报告激光头的位置</source>
        <translation>작업이 시작되지 않았습니다: 컨트롤러가 레이저 헤드 위치를 보고하지 않았습니다</translation>
    </message>
    <message>
        <source>激光头仍在移动，请等它停下后再试</source>
        <translation>레이저 헤드가 아직 움직이고 있습니다. 멈춘 뒤 다시 시도하세요</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>打开文件失败</source>
        <translation>파일을 열지 못했습니다</translation>
    </message>
    <message>
        <source>图元属性</source>
        <translation>개체</translation>
    </message>
    <message>
        <source>控制台</source>
        <translation>제어</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>제목 없음</translation>
    </message>
    <message>
        <source>正在打印</source>
        <translation>인쇄 중</translation>
    </message>
    <message>
        <source>作业正在进行。停止作业并退出？</source>
        <translation>작업이 진행 중입니다. 작업을 중지하고 종료할까요?</translation>
    </message>
    <message>
        <source>已连接 %1</source>
        <translation>연결됨 %1</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>연결 안 됨</translation>
    </message>
    <message>
        <source>已用 %1  剩余 %2</source>
        <translation>경과 %1  남음 %2</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>새로 만들기</translation>
    </message>
    <message>
        <source>新建一个文件</source>
        <translation>새 파일</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>打开一个文件</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>添加图像</source>
        <translation>이미지 추가</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>다른 이름으로 저장</translation>
    </message>
    <message>
        <source>文件另存为</source>
        <translation>다른 이름으로 저장</translation>
    </message>
    <message>
        <source>保存Gcode</source>
        <translation>G코드로 저장</translation>
    </message>
    <message>
        <source>保存gcode</source>
        <translation>G코드로 저장</translation>
    </message>
    <message>
        <source>关闭程序</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>프로그램 종료</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>撤销一步</source>
        <translation>한 단계 실행 취소</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>重做上一步</source>
        <translation>마지막 단계 다시 실행</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>剪切选中的元素</source>
        <translation>선택한 요소 잘라내기</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>复制选中的元素</source>
        <translation>선택한 요소 복사</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>粘贴元素</source>
        <translation>요소 붙여넣기</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>删除选中的元素</source>
        <translation>선택한 요소 삭제</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>选择全部元素</source>
        <translation>모든 요소 선택</translation>
    </message>
    <message>
        <source>复制一份</source>
        <translation>복제</translation>
    </message>
    <message>
        <source>在原处复制选中的元素</source>
        <translation>선택한 요소를 제자리에 복제</translation>
    </message>
    <message>
        <source>水平镜像</source>
        <translation>좌우 대칭</translation>
    </message>
    <message>
        <source>选中的元素进行水平镜像</source>
        <translation>선택한 요소를 좌우로 뒤집기</translation>
    </message>
    <message>
        <source>垂直镜像</source>
        <translation>상하 대칭</translation>
    </message>
    <message>
        <source>选中的元素进行垂直镜像</source>
        <translation>선택한 요소를 상하로 뒤집기</translation>
    </message>
    <message>
        <source>向左对齐</source>
        <translation>왼쪽 정렬</translation>
    </message>
    <message>
        <source>选中的元素向左对齐</source>
        <translation>선택한 요소를 왼쪽으로 정렬</translation>
    </message>
    <message>
        <source>向右对齐</source>
        <translation>오른쪽 정렬</translation>
    </message>
    <message>
        <source>选中的元素向右对齐</source>
        <translation>선택한 요소를 오른쪽으로 정렬</translation>
    </message>
    <message>
        <source>向上对齐</source>
        <translation>위쪽 정렬</translation>
    </message>
    <message>
        <source>选中的元素向上对齐</source>
        <translation>선택한 요소를 위쪽으로 정렬</translation>
    </message>
    <message>
        <source>向下对齐</source>
        <translation>아래쪽 정렬</translation>
    </message>
    <message>
        <source>选中的元素向下对齐</source>
        <translation>선택한 요소를 아래쪽으로 정렬</translation>
    </message>
    <message>
        <source>组合</source>
        <translation>그룹</translation>
    </message>
    <message>
        <source>组合选中的元素为一个元素</source>
        <translation>선택한 요소를 하나의 요소로 그룹화</translation>
    </message>
    <message>
        <source>分解</source>
        <translation>그룹 해제</translation>
    </message>
    <message>
        <source>分解选中的元素为单个元素</source>
        <translation>선택한 요소를 개별 요소로 그룹 해제</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>可选择单个或者多个图形元素</source>
        <translation>하나 또는 여러 그래픽 요소를 선택할 수 있습니다</translation>
    </message>
    <message>
        <source>画笔</source>
        <translation>펜</translation>
    </message>
    <message>
        <source>画笔工具</source>
        <translation>펜 도구</translation>
    </message>
    <message>
        <source>直线</source>
        <translation>직선</translation>
    </message>
    <message>
        <source>直线工具</source>
        <translation>직선 도구</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>사각형</translation>
    </message>
    <message>
        <source>矩形工具</source>
        <translation>사각형 도구</translation>
    </message>
    <message>
        <source>椭圆</source>
        <translation>타원</translation>
    </message>
    <message>
        <source>椭圆工具</source>
        <translation>타원 도구</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>텍스트</translation>
    </message>
    <message>
        <source>文字工具</source>
        <translation>텍스트 도구</translation>
    </message>
    <message>
        <source>追踪边缘</source>
        <translation>윤곽 추적</translation>
    </message>
    <message>
        <source>提取图像边缘</source>
        <translation>이미지 윤곽 추출</translation>
    </message>
    <message>
        <source>取消当前操作</source>
        <translation>현재 작업 취소</translation>
    </message>
    <message>
        <source>回到选择工具</source>
        <translation>선택 도구로 돌아가기</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>미리보기</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>확대</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>축소</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>창에 맞추기</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>전체 화면</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>업데이트 확인</translation>
    </message>
    <message>
        <source>检查软件版本</source>
        <translation>소프트웨어 버전 확인</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>打开日志文件夹</source>
        <translation>로그 폴더 열기</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>最近打开的文件</source>
        <translation>최근 파일</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>편집(&amp;E)</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>도구(&amp;T)</translation>
    </message>
    <message>
        <source>排列(&amp;A)</source>
        <translation>정렬(&amp;A)</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>보기(&amp;V)</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>언어(&amp;L)</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>撤销：%1</source>
        <translation>실행 취소: %1</translation>
    </message>
    <message>
        <source>重做：%1</source>
        <translation>다시 실행: %1</translation>
    </message>
    <message>
        <source>无法打开设计文件：
%1

它不存在、无法读取或不是 SVG 文件。当前设计保持不变。</source>
        <translation>디자인 파일을 열 수 없습니다:
%1

파일이 없거나, 읽을 수 없거나, SVG 파일이 아닙니다. 현재 디자인은 그대로 유지됩니다.</translation>
    </message>
    <message>
        <source>无法打开设计文件：
%1</source>
        <translation>디자인 파일을 열 수 없습니다:
%1</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>SVG 文件 (*.svg)</source>
        <translation>SVG 파일 (*.svg)</translation>
    </message>
    <message>
        <source>恢复设计</source>
        <translation>디자인 복구</translation>
    </message>
    <message>
        <source>无法恢复自动保存的设计。</source>
        <translation>자동 저장된 디자인을 복구할 수 없습니다.</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>新的语言将在下次启动程序时生效。</source>
        <translation>새 언어는 다음에 프로그램을 시작할 때 적용됩니다.</translation>
    </message>
    <message>
        <source>更新检测中</source>
        <translation>확인 중</translation>
    </message>
    <message>
        <source>未配置更新地址</source>
        <translation>업데이트 주소가 설정되지 않았습니다</translation>
    </message>
    <message>
        <source>已经是最新版本</source>
        <translation>이미 최신 버전입니다</translation>
    </message>
    <message>
        <source>未链接网络</source>
        <translation>네트워크에 연결되지 않음</translation>
    </message>
    <message>
        <source>无法检查更新：%1</source>
        <translation>업데이트를 확인할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>发现新版本 %1（当前版本 %2）</source>
        <translation>새 버전 %1이(가) 있습니다(현재 %2)</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>激光雕刻与切割程序。</source>
        <translation>레이저 조각 및 절단 프로그램입니다.</translation>
    </message>
    <message>
        <source>文档格式版本 %1 (%2)</source>
        <translation>문서 형식 버전 %1 (%2)</translation>
    </message>
    <message>
        <source>本程序使用以下程序库：</source>
        <translation>이 프로그램은 다음 라이브러리를 사용합니다:</translation>
    </message>
    <message>
        <source>下载页面</source>
        <translation>다운로드 페이지</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>无法打开日志文件夹：
%1</source>
        <translation>로그 폴더를 열 수 없습니다:
%1</translation>
    </message>
    <message>
        <source>无法生成作业：%1</source>
        <translation>작업을 만들 수 없습니다: %1</translation>
    </message>
    <message>
        <source>请添加内容</source>
        <translation>내용을 추가하세요</translation>
    </message>
    <message>
        <source>保存 G 代码</source>
        <translation>G코드 저장</translation>
    </message>
    <message>
        <source>G 代码文件 (*.gc)</source>
        <translation>G코드 파일 (*.gc)</translation>
    </message>
    <message>
        <source>预计时间 %1:%2:%3&#x3000;切割 %4 mm&#x3000;空移 %5 mm</source>
        <translation>예상 시간 %1:%2:%3   가공 %4 mm   이동 %5 mm</translation>
    </message>
    <message>
        <source>范围 X %1 … %2 mm, Y %3 … %4 mm（工作区域 %5 × %6 mm）</source>
        <translation>범위 X %1 … %2 mm, Y %3 … %4 mm (작업 영역 %5 × %6 mm)</translation>
    </message>
    <message>
        <source>注意：作业超出工作区域！</source>
        <translation>주의: 작업이 작업 영역을 벗어납니다!</translation>
    </message>
    <message>
        <source>作业正在进行，请等待它结束或先停止它。</source>
        <translation>작업이 진행 중입니다. 끝날 때까지 기다리거나 먼저 중지하세요.</translation>
    </message>
    <message>
        <source>超出工作区域</source>
        <translation>작업 영역 밖</translation>
    </message>
    <message>
        <source>作业超出工作区域（%1 × %2 mm）：X %3 … %4 mm, Y %5 … %6 mm。仍然继续？</source>
        <translation>작업이 작업 영역(%1 × %2 mm)을 벗어납니다: X %3 … %4 mm, Y %5 … %6 mm. 계속할까요?</translation>
    </message>
    <message>
        <source>设备未连接。</source>
        <translation>장치가 연결되어 있지 않습니다.</translation>
    </message>
    <message>
        <source>边框超出工作区域（%1 × %2 mm）：X %3 … %4 mm, Y %5 … %6 mm。仍然继续？</source>
        <translation>테두리가 작업 영역(%1 × %2 mm)을 벗어납니다: X %3 … %4 mm, Y %5 … %6 mm. 계속할까요?</translation>
    </message>
    <message>
        <source>文件未保存</source>
        <translation>파일이 저장되지 않았습니다</translation>
    </message>
    <message>
        <source>是否保存?</source>
        <translation>저장할까요?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>저장 안 함</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>设计文件 (%1)</source>
        <translation>디자인 (%1)</translation>
    </message>
    <message>
        <source>无法打开这些文件：
%1</source>
        <translation>다음 파일을 열 수 없습니다:
%1</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>可打开的文件 (%1)</source>
        <translation>지원되는 모든 파일 (%1)</translation>
    </message>
    <message>
        <source>DXF 图纸 (%1)</source>
        <translation>DXF 도면 (%1)</translation>
    </message>
    <message>
        <source>PLT 绘图 (%1)</source>
        <translation>PLT 플롯 (%1)</translation>
    </message>
    <message>
        <source>图片 (%1)</source>
        <translation>그림 (%1)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>把图纸、绘图、图片或 SVG 文件加入当前设计</source>
        <translation>도면, 플롯, 그림 또는 SVG 파일을 현재 디자인에 추가합니다</translation>
    </message>
    <message>
        <source>显示整个设计，没有设计时显示整个工作区域</source>
        <translation>디자인 전체를 표시하고, 디자인이 비어 있으면 작업 영역 전체를 표시합니다</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>복구</translation>
    </message>
    <message>
        <source>用这些文件新建设计，还是把它们加入当前设计？</source>
        <translation>이 파일로 새 디자인을 만들까요, 아니면 현재 디자인에 추가할까요?</translation>
    </message>
    <message>
        <source>新建设计</source>
        <translation>새 디자인</translation>
    </message>
    <message>
        <source>加入当前设计</source>
        <translation>현재 디자인에 추가</translation>
    </message>
    <message>
        <source>控制器终端</source>
        <translation>컨트롤러 콘솔</translation>
    </message>
    <message>
        <source>报警</source>
        <translation>알람</translation>
    </message>
    <message>
        <source>机器报警</source>
        <translation>기계 알람</translation>
    </message>
    <message>
        <source>机器处于报警状态，位置可能已丢失。请先复位（$H）或解锁（$X）。</source>
        <translation>기계가 알람 상태이며 위치가 손실되었을 수 있습니다. 먼저 원점 복귀($H)하거나 잠금 해제($X)하십시오.</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>파일이 이미 있음</translation>
    </message>
    <message>
        <source>%1 已存在。要替换它吗？</source>
        <translation>%1이(가) 이미 있습니다. 바꾸시겠습니까?</translation>
    </message>
    <message>
        <source>程序上次意外退出时留下了未保存的设计（%1）。恢复它吗？</source>
        <translation>프로그램이 예기치 않게 종료되어 저장되지 않은 디자인(%1)이 남아 있습니다. 복구하시겠습니까?</translation>
    </message>
    <message>
        <source>以后再说</source>
        <translation>나중에 보관</translation>
    </message>
    <message>
        <source>材料测试...</source>
        <translation>재료 테스트...</translation>
    </message>
    <message>
        <source>添加一组功率和速度各不相同的小方块，用来找出新材料的参数</source>
        <translation>파워와 속도가 각각 다른 작은 사각형 격자를 추가하여 새 재료에 맞는 설정을 찾습니다</translation>
    </message>
    <message>
        <source>材料测试</source>
        <translation>재료 테스트</translation>
    </message>
    <message>
        <source>设计中没有可以加入图形的组</source>
        <translation>디자인에 도형을 추가할 그룹이 없습니다</translation>
    </message>
    <message>
        <source>激光模式未打开</source>
        <translation>레이저 모드가 꺼져 있음</translation>
    </message>
    <message>
        <source>任务使用动态功率（M4），但控制板的激光模式未打开（$32=0）。这样激光头会在每个拐角停下，拐角处会烧得更深。

可以在控制台发送 $32=1 打开激光模式后再开始。仍然开始任务吗？</source>
        <translation>작업이 동적 출력(M4)을 사용하지만 컨트롤러의 레이저 모드가 꺼져 있습니다($32=0). 이대로면 레이저 헤드가 모서리마다 멈추고 모서리가 더 깊게 탑니다.

콘솔에서 $32=1을 보내 레이저 모드를 켠 뒤 다시 시작할 수 있습니다. 그래도 작업을 시작할까요?</translation>
    </message>
    <message>
        <source>仍然开始</source>
        <translation>그래도 시작</translation>
    </message>
    <message>
        <source>合并</source>
        <translation>합치기</translation>
    </message>
    <message>
        <source>把选中的闭合图形合并为一个路径</source>
        <translation>선택한 닫힌 도형을 하나의 경로로 합치기</translation>
    </message>
    <message>
        <source>相减</source>
        <translation>빼기</translation>
    </message>
    <message>
        <source>从第一个选中的图形中减去其余图形</source>
        <translation>처음 선택한 도형에서 나머지 도형을 빼기</translation>
    </message>
    <message>
        <source>相交</source>
        <translation>교차</translation>
    </message>
    <message>
        <source>只保留选中图形共同覆盖的区域</source>
        <translation>선택한 도형이 모두 겹치는 영역만 남기기</translation>
    </message>
    <message>
        <source>排除重叠</source>
        <translation>겹침 제외</translation>
    </message>
    <message>
        <source>保留选中图形不重叠的区域</source>
        <translation>선택한 도형이 겹치지 않는 영역을 남기기</translation>
    </message>
    <message>
        <source>偏移轮廓...</source>
        <translation>윤곽 오프셋...</translation>
    </message>
    <message>
        <source>在选中的闭合图形旁添加向外或向内偏移的轮廓</source>
        <translation>선택한 닫힌 도형 옆에 바깥 또는 안쪽으로 이동한 윤곽을 추가</translation>
    </message>
    <message>
        <source>偏移轮廓</source>
        <translation>윤곽 오프셋</translation>
    </message>
    <message>
        <source>正值向外偏移，负值向内偏移</source>
        <translation>양수는 바깥으로, 음수는 안쪽으로 이동합니다</translation>
    </message>
    <message>
        <source>圆角</source>
        <translation>둥글게</translation>
    </message>
    <message>
        <source>尖角</source>
        <translation>뾰족하게</translation>
    </message>
    <message>
        <source>方角</source>
        <translation>각지게</translation>
    </message>
    <message>
        <source>距离:</source>
        <translation>거리:</translation>
    </message>
    <message>
        <source>拐角:</source>
        <translation>모서리:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>MaterialPresets</name>
    <message>
        <source>删除</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>存为预设</source>
        <translation>프리셋으로 저장</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>把当前的功率、速度、次数和行距存为材料预设（名称写在列表框中）</source>
        <translation>현재 파워, 속도, 횟수, 행 간격을 재료 프리셋으로 저장 (이름은 목록 상자에 입력)</translation>
    </message>
    <message>
        <source>把材料预设的参数用于选中的元素</source>
        <translation>프리셋 매개변수를 선택한 요소에 적용</translation>
    </message>
    <message>
        <source>材料预设:</source>
        <translation>재료 프리셋:</translation>
    </message>
    <message>
        <source>预设名称</source>
        <translation>프리셋 이름</translation>
    </message>
    <message>
        <source>功率 %1% 速度 %2% %3 次</source>
        <translation>출력 %1% 속도 %2% %3회</translation>
    </message>
</context>
<context>
    <name>MaterialTest</name>
    <message>
        <source>%1必须在 %2% 到 %3% 之间</source>
        <translation>%1은(는) %2%에서 %3% 사이여야 합니다</translation>
    </message>
    <message>
        <source>%1的步数必须在 1 到 %2 之间</source>
        <translation>%1 단계 수는 1에서 %2 사이여야 합니다</translation>
    </message>
    <message>
        <source>%1从 %2% 到 %3% 只有 %4 个整数百分比，步数 %5 太多</source>
        <translation>%1 %2%에서 %3%까지는 정수 백분율이 %4개뿐이므로 단계 %5개는 너무 많습니다</translation>
    </message>
    <message>
        <source>功率</source>
        <translation>파워</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>方块边长必须在 %1 到 %2 mm 之间</source>
        <translation>사각형 크기는 %1에서 %2 mm 사이여야 합니다</translation>
    </message>
    <message>
        <source>间距必须在 0 到 %1 mm 之间</source>
        <translation>간격은 0에서 %1 mm 사이여야 합니다</translation>
    </message>
    <message>
        <source>测试图 %1 × %2 mm 大于工作区 %3 × %4 mm；请减少步数、方块边长或间距</source>
        <translation>테스트 격자 %1 × %2 mm가 작업 영역 %3 × %4 mm보다 큽니다. 단계 수, 사각형 크기 또는 간격을 줄이십시오</translation>
    </message>
    <message>
        <source>列：功率 %，行：速度 %</source>
        <translation>열: 파워 %, 행: 속도 %</translation>
    </message>
</context>
<context>
    <name>MaterialTestDialog</name>
    <message>
        <source>材料测试</source>
        <translation>재료 테스트</translation>
    </message>
    <message>
        <source>填充雕刻</source>
        <translation>채우기 조각</translation>
    </message>
    <message>
        <source>沿边切割</source>
        <translation>윤곽 따라 절단</translation>
    </message>
    <message>
        <source>到</source>
        <translation>~</translation>
    </message>
    <message>
        <source>步数</source>
        <translation>단계</translation>
    </message>
    <message>
        <source>功率（列）:</source>
        <translation>파워 (열):</translation>
    </message>
    <message>
        <source>速度（行）:</source>
        <translation>속도 (행):</translation>
    </message>
    <message>
        <source>方块边长:</source>
        <translation>사각형 크기:</translation>
    </message>
    <message>
        <source>方块间距:</source>
        <translation>사각형 간격:</translation>
    </message>
    <message>
        <source>雕刻模式:</source>
        <translation>조각 모드:</translation>
    </message>
    <message>
        <source>功率和速度是控制台打印功率和速度的百分比。标签以 %1% 功率、%2% 速度雕刻。</source>
        <translation>파워와 속도는 콘솔에서 설정한 인쇄 파워와 속도의 백분율입니다. 라벨은 %1% 파워, %2% 속도로 조각됩니다.</translation>
    </message>
</context>
<context>
    <name>PreviewPlayback</name>
    <message>
        <source>播放</source>
        <translation>재생</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>已用 %1&#x3000;剩余 %2</source>
        <translation>경과 %1&#x3000;남음 %2</translation>
    </message>
</context>
<context>
    <name>SVGDocument</name>
    <message>
        <source>Element</source>
        <translation>요소</translation>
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
        <translation>속성 변경</translation>
    </message>
    <message>
        <source>创建副本</source>
        <translation>복제</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>取消组合</source>
        <translation>그룹 해제</translation>
    </message>
    <message>
        <source>图片中没有可描摹的内容。</source>
        <translation>그림에 트레이스할 내용이 없습니다.</translation>
    </message>
    <message>
        <source>对齐</source>
        <translation>정렬</translation>
    </message>
    <message>
        <source>微移</source>
        <translation>미세 이동</translation>
    </message>
    <message>
        <source>描摹</source>
        <translation>트레이스</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>회전</translation>
    </message>
    <message>
        <source>没有可放置合并路径的图层。</source>
        <translation>병합된 경로를 넣을 레이어가 없습니다.</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>组合</source>
        <translation>그룹화</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>크기 조정</translation>
    </message>
    <message>
        <source>置于底层</source>
        <translation>맨 뒤로 보내기</translation>
    </message>
    <message>
        <source>置于顶层</source>
        <translation>맨 앞으로 가져오기</translation>
    </message>
    <message>
        <source>输入文字</source>
        <translation>텍스트 입력</translation>
    </message>
    <message>
        <source>镜像</source>
        <translation>대칭</translation>
    </message>
    <message>
        <source>合并</source>
        <translation>합치기</translation>
    </message>
    <message>
        <source>相减</source>
        <translation>빼기</translation>
    </message>
    <message>
        <source>相交</source>
        <translation>교차</translation>
    </message>
    <message>
        <source>排除重叠</source>
        <translation>겹침 제외</translation>
    </message>
    <message>
        <source>只能对闭合的图形（矩形、椭圆、路径）进行此操作；请先分解组合。</source>
        <translation>이 작업은 닫힌 도형(사각형, 타원, 경로)에만 사용할 수 있습니다. 그룹은 먼저 해제하세요.</translation>
    </message>
    <message>
        <source>请选择至少两个闭合图形。</source>
        <translation>닫힌 도형을 두 개 이상 선택하세요.</translation>
    </message>
    <message>
        <source>结果为空：所选图形没有留下任何区域。</source>
        <translation>결과가 비어 있습니다: 선택한 도형의 영역이 남지 않습니다.</translation>
    </message>
    <message>
        <source>没有可放置结果路径的图层。</source>
        <translation>결과 경로를 놓을 레이어가 없습니다.</translation>
    </message>
    <message>
        <source>偏移轮廓</source>
        <translation>윤곽 오프셋</translation>
    </message>
    <message>
        <source>请选择闭合的图形（矩形、椭圆、路径）。</source>
        <translation>닫힌 도형(사각형, 타원, 경로)을 선택하세요.</translation>
    </message>
    <message>
        <source>向内偏移后图形不再有任何区域。</source>
        <translation>그만큼 안쪽으로 이동하면 도형의 영역이 남지 않습니다.</translation>
    </message>
</context>
<context>
    <name>SceneImport</name>
    <message>
        <source>美国测量英里</source>
        <translation>미국 측량 마일</translation>
    </message>
    <message>
        <source>美国测量码</source>
        <translation>미국 측량 야드</translation>
    </message>
    <message>
        <source>美国测量英寸</source>
        <translation>미국 측량 인치</translation>
    </message>
    <message>
        <source>美国测量英尺</source>
        <translation>미국 측량 피트</translation>
    </message>
    <message>
        <source>秒差距</source>
        <translation>파섹</translation>
    </message>
    <message>
        <source>光年</source>
        <translation>광년</translation>
    </message>
    <message>
        <source>天文单位</source>
        <translation>천문단위</translation>
    </message>
    <message>
        <source>百万千米</source>
        <translation>기가미터</translation>
    </message>
    <message>
        <source>百米</source>
        <translation>헥토미터</translation>
    </message>
    <message>
        <source>十米</source>
        <translation>데카미터</translation>
    </message>
    <message>
        <source>分米</source>
        <translation>데시미터</translation>
    </message>
    <message>
        <source>微米</source>
        <translation>마이크로미터</translation>
    </message>
    <message>
        <source>纳米</source>
        <translation>나노미터</translation>
    </message>
    <message>
        <source>埃</source>
        <translation>옹스트롬</translation>
    </message>
    <message>
        <source>码</source>
        <translation>야드</translation>
    </message>
    <message>
        <source>密耳</source>
        <translation>밀</translation>
    </message>
    <message>
        <source>微英寸</source>
        <translation>마이크로인치</translation>
    </message>
    <message>
        <source>千米</source>
        <translation>킬로미터</translation>
    </message>
    <message>
        <source>米</source>
        <translation>미터</translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>센티미터</translation>
    </message>
    <message>
        <source>毫米</source>
        <translation>밀리미터</translation>
    </message>
    <message>
        <source>英里</source>
        <translation>마일</translation>
    </message>
    <message>
        <source>英尺</source>
        <translation>피트</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>인치</translation>
    </message>
    <message>
        <source>未注明</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>%1：超过 %2 个%3的上限，只导入了上限以内的部分</source>
        <translation>%1: %2 %3 상한을 넘음 → 상한까지만 가져옴</translation>
    </message>
    <message>
        <source>%1：图纸单位 %2 → 毫米 ×%3</source>
        <translation>%1: 도면 단위: %2 → mm ×%3</translation>
    </message>
    <message>
        <source>%1：图纸未注明单位，按毫米读取</source>
        <translation>%1: 도면 단위 없음 → 밀리미터로 읽음</translation>
    </message>
    <message>
        <source>%1 中有未导入的内容：%2</source>
        <translation>%1의 일부 내용을 가져오지 못했습니다: %2</translation>
    </message>
    <message>
        <source>%1 中没有可导入的图形</source>
        <translation>%1에 가져올 수 있는 도형이 없습니다</translation>
    </message>
    <message>
        <source>%1 中没有可导入的图形（未导入：%2）</source>
        <translation>%1에 가져올 수 있는 도형이 없습니다 (제외: %2)</translation>
    </message>
    <message>
        <source>不是 SVG 文件</source>
        <translation>SVG 파일이 아닙니다</translation>
    </message>
    <message>
        <source>图片 %1 大于工作区，已缩小到工作区大小</source>
        <translation>그림 %1이(가) 작업 영역보다 커서 작업 영역에 맞게 축소했습니다</translation>
    </message>
    <message>
        <source>文件中没有可插入的图形</source>
        <translation>파일에 삽입할 수 있는 도형이 없습니다</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>파일이 비어 있습니다</translation>
    </message>
    <message>
        <source>无法导入 %1：%2</source>
        <translation>%1을(를) 가져올 수 없습니다: %2</translation>
    </message>
    <message>
        <source>无法导入 %1：不支持这种文件</source>
        <translation>%1을(를) 가져올 수 없습니다: 지원하지 않는 파일 형식입니다</translation>
    </message>
    <message>
        <source>无法导入 %1：设计中没有绘图层</source>
        <translation>%1을(를) 가져올 수 없습니다: 디자인에 그리기 레이어가 없습니다</translation>
    </message>
    <message>
        <source>无法导入图片 %1：%2</source>
        <translation>그림 %1을(를) 가져올 수 없습니다: %2</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>파일 %1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>设计中没有绘图层</source>
        <translation>디자인에 그리기 레이어가 없습니다</translation>
    </message>
</context>
</TS>
