<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="zh_CN">
<context>
    <name>ControllerConsole</name>
    <message>
        <source>控制台</source>
        <translation>콘솔</translation>
    </message>
    <message>
        <source>机器状态:</source>
        <translation>기계 상태:</translation>
    </message>
    <message>
        <source>当前位置:</source>
        <translation>현재 위치:</translation>
    </message>
    <message>
        <source>输入控制器命令，例如 $$</source>
        <translation>컨트롤러 명령 입력 (예: $$)</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>보내기</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>경보: %1</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>연결 안 됨</translation>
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
</context>
<context>
    <name>ItemProperty</name>
    <message>
        <source>变换</source>
        <translation>변환</translation>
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
        <source>旋转选中的元素</source>
        <translation>선택한 요소 회전</translation>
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
        <source>位置X:</source>
        <translation>위치 X:</translation>
    </message>
    <message>
        <source>位置Y:</source>
        <translation>위치 Y:</translation>
    </message>
    <message>
        <source>宽度W:</source>
        <translation>너비 W:</translation>
    </message>
    <message>
        <source>高度H:</source>
        <translation>높이 H:</translation>
    </message>
    <message>
        <source>旋转:</source>
        <translation>회전:</translation>
    </message>
    <message>
        <source>字符</source>
        <translation>문자</translation>
    </message>
    <message>
        <source>水平</source>
        <translation>가로</translation>
    </message>
    <message>
        <source>竖直</source>
        <translation>세로</translation>
    </message>
    <message>
        <source>无</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>기울임꼴</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>왼쪽 정렬</translation>
    </message>
    <message>
        <source>居中对齐</source>
        <translation>가운데 정렬</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>오른쪽 정렬</translation>
    </message>
    <message>
        <source>字符之间的间距</source>
        <translation>문자 사이 간격</translation>
    </message>
    <message>
        <source>每行之间的间距</source>
        <translation>줄 사이 간격</translation>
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
        <source>字体对齐:</source>
        <translation>글꼴 정렬:</translation>
    </message>
    <message>
        <source>字间距:</source>
        <translation>자간:</translation>
    </message>
    <message>
        <source>行间距:</source>
        <translation>행간:</translation>
    </message>
    <message>
        <source>图像</source>
        <translation>이미지</translation>
    </message>
    <message>
        <source>阈值</source>
        <translation>임계값</translation>
    </message>
    <message>
        <source>半色调</source>
        <translation>하프톤</translation>
    </message>
    <message>
        <source>灰度</source>
        <translation>회색조</translation>
    </message>
    <message>
        <source>图像模式:</source>
        <translation>이미지 모드:</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>출력</translation>
    </message>
    <message>
        <source>边缘</source>
        <translation>윤곽</translation>
    </message>
    <message>
        <source>填充</source>
        <translation>채우기</translation>
    </message>
    <message>
        <source>设置打印次数</source>
        <translation>출력 횟수 설정</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>고급 설정</translation>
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
        <source>设置打印线条之间隔</source>
        <translation>출력 라인 사이 간격 설정</translation>
    </message>
    <message>
        <source>扫描角度</source>
        <translation>스캔 각도</translation>
    </message>
    <message>
        <source>引入机器扫描时重复定位精度误差，依靠算法弥补误差</source>
        <translation>스캔 시 기계의 반복 위치 정밀도 오차를 입력하면 알고리즘으로 보정합니다</translation>
    </message>
    <message>
        <source>雕刻边缘加减速区域</source>
        <translation>조각 가장자리의 가감속 구간</translation>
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
        <source>加载测试图</source>
        <translation>테스트 도안 불러오기</translation>
    </message>
    <message>
        <source>加载插补参数测试图</source>
        <translation>보정값 테스트 도안 불러오기</translation>
    </message>
    <message>
        <source>参数详解</source>
        <translation>매개변수 설명</translation>
    </message>
    <message>
        <source>参数介绍说明</source>
        <translation>매개변수 소개 및 설명</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>기본값 복원</translation>
    </message>
    <message>
        <source>将上述参数恢复为出厂设置</source>
        <translation>위 매개변수를 공장 설정으로 복원</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>매개변수 저장</translation>
    </message>
    <message>
        <source>将上述参数保存并且使用</source>
        <translation>위 매개변수를 저장하고 사용</translation>
    </message>
    <message>
        <source>雕刻功率:</source>
        <translation>조각 파워:</translation>
    </message>
    <message>
        <source>雕刻速度:</source>
        <translation>조각 속도:</translation>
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
        <source>雕刻插补:</source>
        <translation>조각 보정:</translation>
    </message>
    <message>
        <source>雕刻转向距离:</source>
        <translation>조각 회전 거리:</translation>
    </message>
    <message>
        <source>x轴切割插补:</source>
        <translation>X축 절단 보정:</translation>
    </message>
    <message>
        <source>y轴切割插补:</source>
        <translation>Y축 절단 보정:</translation>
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
        <source>隐藏设置</source>
        <translation>설정 숨기기</translation>
    </message>
</context>
<context>
    <name>JobProgressDialog</name>
    <message>
        <source>正在生成 G 代码…</source>
        <translation>G 코드 생성 중…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>生成 G 代码</source>
        <translation>G 코드 생성</translation>
    </message>
</context>
<context>
    <name>LowerOperatePanel</name>
    <message>
        <source>停止</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>停止打印</source>
        <translation>출력 정지</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>自动查找和连接设备</source>
        <translation>장치를 자동으로 찾아 연결</translation>
    </message>
    <message>
        <source>未连接...</source>
        <translation>연결 안 됨...</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>출력</translation>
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
        <source>暂停</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>暂停打印</source>
        <translation>출력 일시 정지</translation>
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
        <source>打印功率:</source>
        <translation>출력 파워:</translation>
    </message>
    <message>
        <source>打印速度:</source>
        <translation>출력 속도:</translation>
    </message>
    <message>
        <source>数据传输:</source>
        <translation>데이터 전송:</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>边框定位</source>
        <translation>테두리 위치 확인</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>원점 복귀</translation>
    </message>
    <message>
        <source>打开激光</source>
        <translation>레이저 켜기</translation>
    </message>
    <message>
        <source>打开和关闭定位激光</source>
        <translation>위치 레이저 켜기/끄기</translation>
    </message>
    <message>
        <source>调节和定位激光功率</source>
        <translation>위치 레이저 파워</translation>
    </message>
    <message>
        <source>定位工具</source>
        <translation>위치 도구</translation>
    </message>
    <message>
        <source>打开和关闭定位工具</source>
        <translation>위치 도구 켜기/끄기</translation>
    </message>
    <message>
        <source>滚轴</source>
        <translation>롤러</translation>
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
        <source>调节定位和移动速度</source>
        <translation>위치 확인 및 이동 속도 조절</translation>
    </message>
    <message>
        <source>移动距离</source>
        <translation>이동 거리</translation>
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
        <source>向左移动</source>
        <translation>왼쪽으로 이동</translation>
    </message>
    <message>
        <source>向右移动</source>
        <translation>오른쪽으로 이동</translation>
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
        <source>设定位置</source>
        <translation>위치 설정</translation>
    </message>
    <message>
        <source>设定设备位置</source>
        <translation>장치 위치 설정</translation>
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
        <source>移动速度:</source>
        <translation>이동 속도:</translation>
    </message>
    <message>
        <source>移动距离:</source>
        <translation>이동 거리:</translation>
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
        <source>定位功率:</source>
        <translation>위치 레이저 파워:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>설정</translation>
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
        <source>高级设置</source>
        <translation>고급 설정</translation>
    </message>
    <message>
        <source>最大y轴运行速度</source>
        <translation>Y축 최대 이동 속도</translation>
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
        <source>正向旋转</source>
        <translation>정방향</translation>
    </message>
    <message>
        <source>反向旋转</source>
        <translation>역방향</translation>
    </message>
    <message>
        <source>默认设置</source>
        <translation>기본 설정</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>기본 설정 복원</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>펌웨어 업그레이드</translation>
    </message>
    <message>
        <source>升级设备固件</source>
        <translation>장치 펌웨어 업그레이드</translation>
    </message>
    <message>
        <source>最大速度X:</source>
        <translation>최대 속도 X:</translation>
    </message>
    <message>
        <source>加速度X:</source>
        <translation>가속도 X:</translation>
    </message>
    <message>
        <source>X电机:</source>
        <translation>X 모터:</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>너비:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>높이:</translation>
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
        <source>正在打印...</source>
        <translation>출력 중...</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>정지됨</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>恢复默认设置将清除控制器中保存的全部设置。是否继续？</source>
        <translation>기본 설정을 복원하면 컨트롤러에 저장된 모든 설정이 지워집니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>升级固件期间请勿断开设备。是否开始升级？</source>
        <translation>펌웨어 업그레이드 중에는 장치를 분리하지 마십시오. 업그레이드를 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>隐藏设置</source>
        <translation>설정 숨기기</translation>
    </message>
    <message>
        <source>未找到端口.请检查连接...</source>
        <translation>포트를 찾을 수 없습니다. 연결을 확인하십시오...</translation>
    </message>
    <message>
        <source>已连接到%1</source>
        <translation>%1에 연결됨</translation>
    </message>
    <message>
        <source>已断开链接：%1</source>
        <translation>연결 끊김: %1</translation>
    </message>
    <message>
        <source>打印完成</source>
        <translation>출력 완료</translation>
    </message>
    <message>
        <source>已是最新版本，无需升级</source>
        <translation>이미 최신 버전이므로 업그레이드가 필요 없습니다</translation>
    </message>
    <message>
        <source>未知硬件，无法升级</source>
        <translation>알 수 없는 하드웨어라 업그레이드할 수 없습니다</translation>
    </message>
    <message>
        <source>正在升级，请等待...</source>
        <translation>업그레이드 중입니다. 잠시 기다리십시오...</translation>
    </message>
    <message>
        <source>已完成升级，请重新连接</source>
        <translation>업그레이드가 완료되었습니다. 다시 연결하십시오</translation>
    </message>
    <message>
        <source>发现新固件，请点击固件升级按钮手动升级固件</source>
        <translation>새 펌웨어가 있습니다. 펌웨어 업그레이드 버튼을 눌러 직접 업그레이드하십시오</translation>
    </message>
    <message>
        <source>报警：%1</source>
        <translation>경보: %1</translation>
    </message>
    <message>
        <source>没有控制器应答，请检查连接和电源</source>
        <translation>컨트롤러가 응답하지 않습니다. 케이블과 전원을 확인하십시오</translation>
    </message>
    <message>
        <source>控制器接收缓存太小，已拒绝连接</source>
        <translation>컨트롤러의 수신 버퍼가 너무 작아 연결을 거부했습니다</translation>
    </message>
    <message>
        <source>数据包传输超时，任务已结束</source>
        <translation>패키지 전송 시간이 초과되어 작업이 종료되었습니다</translation>
    </message>
    <message>
        <source>控制器在任务中重启，任务已结束</source>
        <translation>작업 중 컨트롤러가 재시작되어 작업이 종료되었습니다</translation>
    </message>
    <message>
        <source>控制器回复过长，已丢弃</source>
        <translation>컨트롤러의 너무 긴 응답을 버렸습니다</translation>
    </message>
    <message>
        <source>控制器拒绝了一行：%1</source>
        <translation>컨트롤러가 한 줄을 거부했습니다: %1</translation>
    </message>
    <message>
        <source>任务中连接中断，任务已结束</source>
        <translation>작업 중 연결이 끊겨 작업이 종료되었습니다</translation>
    </message>
    <message>
        <source>控制器无响应，任务已停止</source>
        <translation>컨트롤러가 응답하지 않아 작업을 정지했습니다</translation>
    </message>
    <message>
        <source>无此设备的固件</source>
        <translation>이 장치용 펌웨어 없음</translation>
    </message>
    <message>
        <source>程序中没有这台设备的固件</source>
        <translation>프로그램에 이 장치용 펌웨어가 없습니다</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>업그레이드</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>错误</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>파일을 열지 못했습니다</translation>
    </message>
</context>
<context>
    <name>MaterialPresets</name>
    <message>
        <source>应用</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>把材料预设的参数用于选中的元素</source>
        <translation>프리셋 매개변수를 선택한 요소에 적용</translation>
    </message>
    <message>
        <source>存为预设</source>
        <translation>프리셋으로 저장</translation>
    </message>
    <message>
        <source>把当前的功率、速度、次数和行距存为材料预设</source>
        <translation>현재 파워, 속도, 횟수, 행 간격을 재료 프리셋으로 저장</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>材料预设:</source>
        <translation>재료 프리셋:</translation>
    </message>
    <message>
        <source>材料预设</source>
        <translation>재료 프리셋</translation>
    </message>
    <message>
        <source>预设名称:</source>
        <translation>프리셋 이름:</translation>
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
    <name>SVGView</name>
    <message>
        <source>Job generation cancelled</source>
        <translation>작업 생성이 취소되었습니다</translation>
    </message>
    <message>
        <source>The design cannot be read: %1</source>
        <translation>디자인을 읽을 수 없습니다: %1</translation>
    </message>
    <message>
        <source>Raster line spacing %1 mm is not positive</source>
        <translation>래스터 줄 간격 %1 mm가 양수가 아닙니다</translation>
    </message>
    <message>
        <source>The raster picture of %1 x %2 pixels is too large; use a larger line spacing or a smaller work area</source>
        <translation>%1 x %2 픽셀의 래스터 이미지가 너무 큽니다. 줄 간격을 늘리거나 작업 영역을 줄이세요</translation>
    </message>
    <message>
        <source>Not enough memory for the raster picture</source>
        <translation>래스터 이미지를 위한 메모리가 부족합니다</translation>
    </message>
    <message>
        <source>A raster group cannot be engraved with its parameters (power, speed or size)</source>
        <translation>래스터 그룹을 해당 매개변수(출력, 속도 또는 크기)로 조각할 수 없습니다</translation>
    </message>
</context>
</TS>
