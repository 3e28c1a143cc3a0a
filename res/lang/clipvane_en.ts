<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>BoardChooser</name>
    <message>
        <source>보드 파일 (*.json)</source>
        <translation>Board files (*.json)</translation>
    </message>
    <message>
        <source>보드</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>저장한 보드를 고르면 그 값이 칸에 들어갑니다</source>
        <translation>Choosing a saved board puts its values into the fields</translation>
    </message>
    <message>
        <source>저장...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>지금 값을 이름 붙인 보드로 저장합니다</source>
        <translation>Saves the values as a named board</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>고른 보드를 지웁니다</source>
        <translation>Deletes the chosen board</translation>
    </message>
    <message>
        <source>색...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <source>이 보드의 색 보정</source>
        <translation>The colour correction of this board</translation>
    </message>
    <message>
        <source>가져오기...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>보드 파일을 읽어 저장합니다</source>
        <translation>Reads a board file and saves the board</translation>
    </message>
    <message>
        <source>내보내기...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>고른 보드를 보드 파일로 씁니다</source>
        <translation>Writes the chosen board to a board file</translation>
    </message>
    <message>
        <source>직접 입력</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>%1 (바뀜)</source>
        <translation>%1 (changed)</translation>
    </message>
    <message>
        <source>보드 &quot;%1&quot;을(를) 쓸 수 없습니다: %2</source>
        <translation>The board &quot;%1&quot; cannot be used: %2</translation>
    </message>
    <message>
        <source>보드 &quot;%1&quot;이(가) 이미 있습니다. 바꿀까요?</source>
        <translation>A board &quot;%1&quot; exists already. Replace it?</translation>
    </message>
    <message>
        <source>보드를 저장하지 못했습니다: %1</source>
        <translation>The board could not be saved: %1</translation>
    </message>
    <message>
        <source>보드 저장</source>
        <translation>Save board</translation>
    </message>
    <message>
        <source>보드 이름 (1-64자, / 와 \ 없이):</source>
        <translation>Board name (1-64 characters, without / and \):</translation>
    </message>
    <message>
        <source>보드 이름을 쓸 수 없습니다: %1</source>
        <translation>The board name cannot be used: %1</translation>
    </message>
    <message>
        <source>보드 &quot;%1&quot;을(를) 지울까요?</source>
        <translation>Delete the board &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>보드 가져오기</source>
        <translation>Import board</translation>
    </message>
    <message>
        <source>보드 파일을 읽지 못했습니다: %1</source>
        <translation>The board file could not be read: %1</translation>
    </message>
    <message>
        <source>보드 내보내기</source>
        <translation>Export board</translation>
    </message>
    <message>
        <source>보드 파일을 쓰지 못했습니다: %1</source>
        <translation>The board file could not be written: %1</translation>
    </message>
</context>
<context>
    <name>ColourCorrectionDlg</name>
    <message>
        <source>빨강</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>초록</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>파랑</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>보드 색 보정</source>
        <translation>Board colour correction</translation>
    </message>
    <message>
        <source>이 보드의 색을 보정합니다</source>
        <translation>Correct the colours of this board</translation>
    </message>
    <message>
        <source>보드가 스스로 보정하지 않을 때만 켜십시오</source>
        <translation>Turn it on only when the board does not correct by itself</translation>
    </message>
    <message>
        <source>감마</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>밝기</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>화이트 밸런스</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>이득</source>
        <translation>gain</translation>
    </message>
    <message>
        <source>전 / 후</source>
        <translation>Before / after</translation>
    </message>
</context>
<context>
    <name>CorrectionSwatches</name>
    <message>
        <source>보정 전과 후의 색</source>
        <translation>Colours before and after the correction</translation>
    </message>
</context>
<context>
    <name>BoardViewLauncher</name>
    <message>
        <source>보드 미리 보기</source>
        <translation>Preview on board</translation>
    </message>
    <message>
        <source>보드 보기</source>
        <translation>Board view</translation>
    </message>
    <message>
        <source>보드 미리 보기를 만드는 중입니다...</source>
        <translation>Making the preview on board...</translation>
    </message>
    <message>
        <source>보드 미리 보기를 만들 수 없습니다: %1</source>
        <translation>The preview on board cannot be made: %1</translation>
    </message>
    <message>
        <source>변환하지 않고 전광판에서 보일 모습을 미리 봅니다</source>
        <translation>Shows how the board will look, without converting</translation>
    </message>
    <message>
        <source>변환한 파일을 전광판에서 보일 모습으로 봅니다</source>
        <translation>Shows the converted file as the board will show it</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Clipvane 정보</source>
        <translation>About Clipvane</translation>
    </message>
    <message>
        <source>Clipvane 버전 %1</source>
        <translation>Clipvane Version %1</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CBoardViewDlg</name>
    <message>
        <source>보드 보기</source>
        <translation>Board view</translation>
    </message>
    <message>
        <source>보드 화면</source>
        <translation>Board picture</translation>
    </message>
    <message>
        <source>이전 프레임</source>
        <translation>Previous frame</translation>
    </message>
    <message>
        <source>일시 정지</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>다음 프레임</source>
        <translation>Next frame</translation>
    </message>
    <message>
        <source>모듈 격자</source>
        <translation>Module grid</translation>
    </message>
    <message>
        <source>둥근 점</source>
        <translation>Round dots</translation>
    </message>
    <message>
        <source>프레임 번호</source>
        <translation>Frame number</translation>
    </message>
    <message>
        <source>재생 시간</source>
        <translation>Playing time</translation>
    </message>
    <message>
        <source>파일 정보</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>문제</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>읽는 중: %1</source>
        <translation>Reading %1</translation>
    </message>
    <message>
        <source>보드 보기 - %1</source>
        <translation>Board view - %1</translation>
    </message>
    <message>
        <source>%1, %2 x %3 픽셀</source>
        <translation>%1, %2 x %3 pixels</translation>
    </message>
    <message>
        <source>, 초당 %1 프레임</source>
        <translation>, %1 frames per second</translation>
    </message>
    <message>
        <source>, %1 프레임마다 하나씩</source>
        <translation>, one frame in %1</translation>
    </message>
    <message>
        <source>, 프레임 간격 %1 ms</source>
        <translation>, %1 ms between frames</translation>
    </message>
    <message>
        <source>문제: %1</source>
        <translation>Problem: %1</translation>
    </message>
    <message>
        <source>재생</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>읽을 수 있는 프레임이 없습니다</source>
        <translation>No frame can be read</translation>
    </message>
    <message>
        <source>프레임 %1 / %2</source>
        <translation>Frame %1 / %2</translation>
    </message>
</context>
<context>
    <name>CConvertDlg</name>
    <message>
        <source>폴더</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>File</translation>
    </message>
    <message>
        <source>USB(간편영상추가)</source>
        <translation>USB (Quick Add)</translation>
    </message>
    <message>
        <source>출력포멧</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>고화질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>고압축</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>변환</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>모듈수</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>출력 디렉토리</source>
        <translation>Output Folder</translation>
    </message>
    <message>
        <source>가로(H)</source>
        <translation>Across</translation>
    </message>
    <message>
        <source>세로(V)</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>소스 영상 파일</source>
        <translation>Source Movie File</translation>
    </message>
    <message>
        <source>필터</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>출력화질</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>모듈픽셀수</source>
        <translation>Module px</translation>
    </message>
    <message>
        <source>정수를 입력하십시오.</source>
        <translation type="vanished">Enter an integer.</translation>
    </message>
    <message>
        <source>%1에서 %2 사이의 정수를 입력하십시오.</source>
        <translation type="vanished">Enter an integer between %1 and %2.</translation>
    </message>
    <message>
        <source>양의 정수를 입력하십시오.</source>
        <translation type="vanished">Enter a positive integer.</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>소스 파일 열기</source>
        <translation type="vanished">Open source file</translation>
    </message>
    <message>
        <source>영상, 애니메이션 GIF 또는 그림을 불러옵니다. 오른쪽 버튼: 최근 소스</source>
        <translation>Loads a movie, an animated GIF or a picture. Right button: recent sources</translation>
    </message>
    <message>
        <source>자르기 X</source>
        <translation>Crop X</translation>
    </message>
    <message>
        <source>자르기 사각형의 왼쪽 끝 (미리보기 픽셀)</source>
        <translation>Left edge of the crop rectangle (preview pixels)</translation>
    </message>
    <message>
        <source>자르기 Y</source>
        <translation>Crop Y</translation>
    </message>
    <message>
        <source>자르기 사각형의 위쪽 끝 (미리보기 픽셀)</source>
        <translation>Top edge of the crop rectangle (preview pixels)</translation>
    </message>
    <message>
        <source>자르기 폭</source>
        <translation>Crop width</translation>
    </message>
    <message>
        <source>자르기 사각형의 폭 (미리보기 픽셀)</source>
        <translation>Width of the crop rectangle (preview pixels)</translation>
    </message>
    <message>
        <source>자르기 높이</source>
        <translation>Crop height</translation>
    </message>
    <message>
        <source>자르기 사각형의 높이 (미리보기 픽셀)</source>
        <translation>Height of the crop rectangle (preview pixels)</translation>
    </message>
    <message>
        <source>초당 프레임 수</source>
        <translation>Frames per second</translation>
    </message>
    <message>
        <source>출력 파일의 초당 프레임 수</source>
        <translation>Frames per second of the output file</translation>
    </message>
    <message>
        <source>가로 모듈 수</source>
        <translation>Modules across</translation>
    </message>
    <message>
        <source>전광판의 가로 모듈 수 (1에서 1024)</source>
        <translation type="vanished">LED modules across the board (1 to 1024)</translation>
    </message>
    <message>
        <source>세로 모듈 수</source>
        <translation>Modules down</translation>
    </message>
    <message>
        <source>전광판의 세로 모듈 수 (1에서 1024)</source>
        <translation type="vanished">LED modules down the board (1 to 1024)</translation>
    </message>
    <message>
        <source>모듈 가로 픽셀 수</source>
        <translation>Module width in pixels</translation>
    </message>
    <message>
        <source>모듈 하나의 가로 픽셀 수 (1에서 64)</source>
        <translation type="vanished">Pixels across one module (1 to 64)</translation>
    </message>
    <message>
        <source>모듈 세로 픽셀 수</source>
        <translation>Module height in pixels</translation>
    </message>
    <message>
        <source>모듈 하나의 세로 픽셀 수 (1에서 64)</source>
        <translation type="vanished">Pixels down one module (1 to 64)</translation>
    </message>
    <message>
        <source>H.264 영상 스트림 (.qmb)</source>
        <translation>H.264 movie stream (.qmb)</translation>
    </message>
    <message>
        <source>압축한 프레임, 128 모듈까지 (.qma)</source>
        <translation>Compressed frames, up to 128 modules (.qma)</translation>
    </message>
    <message>
        <source>압축한 프레임, 모듈 수 제한 없음 (.qmd)</source>
        <translation>Compressed frames, any number of modules (.qmd)</translation>
    </message>
    <message>
        <source>RGB565 정지 그림 (.qia)</source>
        <translation>RGB565 still picture (.qia)</translation>
    </message>
    <message>
        <source>YUV 4:2:0 정지 그림 (.qib)</source>
        <translation>YUV 4:2:0 still picture (.qib)</translation>
    </message>
    <message>
        <source>이 밝기보다 어두운 픽셀은 검게 됩니다</source>
        <translation>Pixels darker than this level turn black</translation>
    </message>
    <message>
        <source>필터 밝기</source>
        <translation>Filter level</translation>
    </message>
    <message>
        <source>이 밝기(0에서 100)보다 어두운 픽셀은 검게 됩니다</source>
        <translation type="vanished">Pixels darker than this level (0 to 100) turn black</translation>
    </message>
    <message>
        <source>불러온 소스를 전광판 파일로 변환합니다</source>
        <translation>Converts the loaded source into a board file</translation>
    </message>
    <message>
        <source>실행 중인 작업을 중지합니다</source>
        <translation>Stops the running job</translation>
    </message>
    <message>
        <source>USB 쓰기</source>
        <translation type="vanished">USB writer</translation>
    </message>
    <message>
        <source>완성된 영상 파일을 USB 드라이브에 씁니다</source>
        <translation>Writes finished movie files to a USB drive</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>끌어서 자르기 사각형을 정합니다</source>
        <translation>Drag to set the crop rectangle</translation>
    </message>
    <message>
        <source>진행</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>실행 중인 작업의 진행</source>
        <translation>Progress of the running job</translation>
    </message>
    <message>
        <source>상태</source>
        <translation type="vanished">Status</translation>
    </message>
    <message>
        <source>소스 경로</source>
        <translation type="vanished">Source path</translation>
    </message>
    <message>
        <source>소스 정보</source>
        <translation type="vanished">Source information</translation>
    </message>
    <message>
        <source>소스와 미리보기의 크기</source>
        <translation>Sizes of the source and of the preview</translation>
    </message>
    <message>
        <source>전광판 폭 (픽셀)</source>
        <translation type="vanished">Board width (pixels)</translation>
    </message>
    <message>
        <source>전광판의 가로 픽셀 수</source>
        <translation>Pixels across the board</translation>
    </message>
    <message>
        <source>전광판 높이 (픽셀)</source>
        <translation type="vanished">Board height (pixels)</translation>
    </message>
    <message>
        <source>전광판의 세로 픽셀 수</source>
        <translation>Pixels down the board</translation>
    </message>
    <message>
        <source>가로 모듈 수 조절</source>
        <translation>Step modules across</translation>
    </message>
    <message>
        <source>가로 모듈 수를 하나씩 바꿉니다</source>
        <translation>Changes the modules across one at a time</translation>
    </message>
    <message>
        <source>세로 모듈 수 조절</source>
        <translation>Step modules down</translation>
    </message>
    <message>
        <source>세로 모듈 수를 하나씩 바꿉니다</source>
        <translation>Changes the modules down one at a time</translation>
    </message>
    <message>
        <source>모듈 가로 픽셀 수 조절</source>
        <translation>Step module width</translation>
    </message>
    <message>
        <source>모듈 가로 픽셀 수를 하나씩 바꿉니다</source>
        <translation>Changes the module width one pixel at a time</translation>
    </message>
    <message>
        <source>모듈 세로 픽셀 수 조절</source>
        <translation>Step module height</translation>
    </message>
    <message>
        <source>모듈 세로 픽셀 수를 하나씩 바꿉니다</source>
        <translation>Changes the module height one pixel at a time</translation>
    </message>
    <message>
        <source>%1: 0 이상의 정수를 입력하십시오.</source>
        <translation>%1: enter a whole number of 0 or more.</translation>
    </message>
    <message>
        <source>%1: %2에서 %3 사이의 정수를 입력하십시오.</source>
        <translation>%1: enter a whole number from %2 to %3.</translation>
    </message>
    <message>
        <source>소스를 읽는 중</source>
        <translation>Reading the source</translation>
    </message>
    <message>
        <source>인코딩 중</source>
        <translation>Encoding</translation>
    </message>
    <message>
        <source>프레임을 쓰는 중</source>
        <translation>Writing frames</translation>
    </message>
    <message>
        <source>액세스 유닛 목록 작성 중</source>
        <translation>Listing access units</translation>
    </message>
    <message>
        <source>최근 소스 없음</source>
        <translation>No recent sources</translation>
    </message>
    <message>
        <source>소스 그림</source>
        <translation>Source picture</translation>
    </message>
    <message>
        <source>불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 불러오십시오.</source>
        <translation>No source is loaded. Load one with the File button first.</translation>
    </message>
    <message>
        <source>변환을 중지할까요?</source>
        <translation>Stop the conversion?</translation>
    </message>
    <message>
        <source>폴더 열기</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>완료: %1</source>
        <translation>Done: %1</translation>
    </message>
    <message>
        <source>선택한 언어로 Clipvane을 다시 시작합니다.</source>
        <translation>Clipvane restarts in the chosen language.</translation>
    </message>
    <message>
        <source>전광판의 가로 모듈 수</source>
        <translation>LED modules across the board</translation>
    </message>
    <message>
        <source>전광판의 세로 모듈 수</source>
        <translation>LED modules down the board</translation>
    </message>
    <message>
        <source>모듈 하나의 가로 픽셀 수</source>
        <translation>Pixels across one module</translation>
    </message>
    <message>
        <source>모듈 하나의 세로 픽셀 수</source>
        <translation>Pixels down one module</translation>
    </message>
    <message>
        <source>%1 (%2에서 %3)</source>
        <translation>%1 (%2 to %3)</translation>
    </message>
    <message>
        <source>텍스트…</source>
        <translation>Text…</translation>
    </message>
    <message>
        <source>보드 크기로 그린 문구를 소스로 합니다.</source>
        <translation>Makes a message drawn at the board's own size the source.</translation>
    </message>
    <message>
        <source>보드 비율 유지</source>
        <translation>Keep board shape</translation>
    </message>
    <message>
        <source>보드는 코드 페이지 %1에서 이름 &quot;%2&quot;을(를) 읽을 수 없습니다.
보드가 읽을 수 있는 이름 &quot;%3&quot;(으)로 저장할까요?</source>
        <translation>The board cannot read the name &quot;%2&quot; in its code page %1.
Save it as &quot;%3&quot;, a name the board can read?</translation>
    </message>
    <message>
        <source>썸네일 없음: %1</source>
        <translation>no thumbnail: %1</translation>
    </message>
    <message>
        <source>폴더를 열 수 없습니다: %1</source>
        <translation>Cannot open the folder: %1</translation>
    </message>
    <message>
        <source>보드가 실제로 재생하는 초당 프레임 수</source>
        <translation>Frames per second the board really plays</translation>
    </message>
    <message>
        <source>자르기 사각형이 보드의 가로세로 비율을 유지합니다</source>
        <translation>The crop rectangle keeps the board&apos;s width-to-height ratio</translation>
    </message>
    <message>
        <source>대기열에 추가</source>
        <translation>Add to queue</translation>
    </message>
    <message>
        <source>대기열…</source>
        <translation>Queue…</translation>
    </message>
    <message>
        <source>대기열 파일을 읽을 수 없습니다: %1
대기열이 바뀌면 그 파일은 %2(으)로 남습니다.</source>
        <translation>Cannot read the queue file: %1
It is kept as %2 when the queue changes.</translation>
    </message>
    <message>
        <source>텍스트는 대기열에 넣을 수 없습니다.</source>
        <translation>A text cannot be added to the queue.</translation>
    </message>
    <message>
        <source>대기열에 넣지 못했습니다:
%1</source>
        <translation>Not added to the queue:
%1</translation>
    </message>
    <message>
        <source>지금의 작업을 대기열에 넣습니다. 출력 이름은 저장 대화상자에서 정합니다</source>
        <translation>Adds the current job to the queue; the Save dialog names its output</translation>
    </message>
    <message>
        <source>대기열 창을 엽니다</source>
        <translation>Opens the Queue window</translation>
    </message>
</context>
<context>
    <name>CConverterApp</name>
    <message>
        <source>Clipvane이 이미 실행 중입니다. 실행 중인 창을 사용하세요.	</source>
        <translation>Clipvane is already running. Use the window that is open.	</translation>
    </message>
</context>
<context>
    <name>CDriveSelectDlg</name>
    <message>
        <source>이동식 드라이브(FAT32)</source>
        <translation>Removable Drive (FAT32)</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>FAT32 이동식 드라이브가 없습니다</source>
        <translation>No removable FAT32 drive found</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>폴더에 쓰기…</source>
        <translation>Write to a folder…</translation>
    </message>
    <message>
        <source>쓸 폴더</source>
        <translation>Folder to write to</translation>
    </message>
</context>
<context>
    <name>CUsbWriterDlg</name>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>USB NAND 쓰기</source>
        <translation>Write USB NAND</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>USB PLAY 쓰기</source>
        <translation>Write USB PLAY</translation>
    </message>
    <message>
        <source>보드 보기</source>
        <translation>Board view</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>%1 파일이 이미 있습니다.
바꾸시겠습니까?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>다음 파일이 이미 있습니다.

%1

모두 바꾸시겠습니까?</source>
        <translation>These files already exist:

%1

Do you want to replace them all?</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Clipvane 정보(&amp;A)...</source>
        <translation>&amp;About Clipvane...</translation>
    </message>
    <message>
        <source>내 컴퓨터</source>
        <translation>My Computer</translation>
    </message>
    <message>
        <source>ITEM 최대 10개까지만 지원합니다.	</source>
        <translation>At most 10 items are supported.	</translation>
    </message>
    <message>
        <source>선택된 파일이 존재하지 않습니다.	</source>
        <translation>The selected file does not exist.	</translation>
    </message>
    <message>
        <source>USB BOARD 쓰기 성공.	</source>
        <translation>USB BOARD written.	</translation>
    </message>
    <message>
        <source>파일이 존재하지 않습니다.	</source>
        <translation>The file does not exist.	</translation>
    </message>
    <message>
        <source>전광판에 쓰는 총 용량은 30MB 를 넘을 수 없습니다.	</source>
        <translation>The total written to the board cannot exceed 30 MB.	</translation>
    </message>
    <message>
        <source>등록된 파일이 없습니다.	</source>
        <translation>No files have been added.	</translation>
    </message>
    <message>
        <source>USB PLAY 쓰기 성공.	</source>
        <translation>USB PLAY written.	</translation>
    </message>
    <message>
        <source>소스 영상 파일이 존재하지 않습니다.	</source>
        <translation>The source movie file does not exist.	</translation>
    </message>
    <message>
        <source>소스</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>샘플</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>지원하지 않는 포멧입니다.	</source>
        <translation>This format is not supported.	</translation>
    </message>
    <message>
        <source>변환을 할 수 없거나 지원되는 포멧이 아닙니다..	</source>
        <translation>The file cannot be converted or its format is not supported.	</translation>
    </message>
    <message>
        <source>QMA 파일 포멧은 128 모듈 까지만 지원합니다.
QMD 파일 포멧을 이용하세요.	</source>
        <translation>The QMA file format supports at most 128 modules.
Use the QMD file format.	</translation>
    </message>
    <message>
        <source>지원하는 모든 미디어|*.avi;*.mpeg;*.mp4;*.mpe;*.mpg;*.m2v;*.mpa;*.wmv;*.wma;*.asf;*.gif;*.bmp;*.jpg;*.png;*.jpeg;*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;*.webp;*.tif;*.tiff;|Windows Media(*.wmv,*.wma,*.asf)|*.wmv;*.wma;*.asf|AVI Movie(*.avi)|*.avi|MPEG Movie|*.mpeg;*.mp4;|기타 동영상|*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;|Gif Animated|*.gif;|Image Files|*.bmp;*.jpg;*.jpeg;*.png;|모든 파일|*|</source>
        <translation>All Supported Media|*.avi;*.mpeg;*.mp4;*.mpe;*.mpg;*.m2v;*.mpa;*.wmv;*.wma;*.asf;*.gif;*.bmp;*.jpg;*.png;*.jpeg;*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;*.webp;*.tif;*.tiff;|Windows Media(*.wmv,*.wma,*.asf)|*.wmv;*.wma;*.asf|AVI Movie(*.avi)|*.avi|MPEG Movie|*.mpeg;*.mp4;|Other Movies|*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;|Gif Animated|*.gif;|Image Files|*.bmp;*.jpg;*.jpeg;*.png;|All files|*|</translation>
    </message>
    <message>
        <source>소리만 있고 영상이 없는 파일입니다.	</source>
        <translation>This file holds sound but no picture.	</translation>
    </message>
    <message>
        <source>%2초 중 %1초만 읽을 수 있었습니다</source>
        <translation>only %1 s of %2 s could be read</translation>
    </message>
    <message>
        <source>보드는 %1번째 프레임마다 재생합니다: %2 fps</source>
        <translation>the board plays every %1%3 frame: %2 fps</translation>
    </message>
    <message>
        <source>불러오는 중: 프레임 %2개 중 %1개</source>
        <translation>loading: %1 of %2 frames</translation>
    </message>
    <message>
        <source>불러오는 중: 프레임 %1개</source>
        <translation>loading: %1 frames</translation>
    </message>
    <message>
        <source>저장할 파일이 소스 파일과 같습니다.
다른 이름을 고르세요.	</source>
        <translation>The file to save is the source file itself.
Choose another name.	</translation>
    </message>
    <message>
        <source>저장할 경로가 일반 파일이 아닙니다(장치, FIFO, 소켓 또는 폴더).
다른 이름을 고르세요.	</source>
        <translation>The path to save to is not a regular file (a device, a FIFO, a socket or a folder).
Choose another name.	</translation>
    </message>
    <message>
        <source>복사하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)</source>
        <translation>Copying %1 (file %2 of %3, %4 of %5)</translation>
    </message>
    <message>
        <source>확인하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)</source>
        <translation>Verifying %1 (file %2 of %3, %4 of %5)</translation>
    </message>
    <message>
        <source>USB 드라이브를 안전하게 뺄 수 있도록 마무리하는 중</source>
        <translation>Making the USB drive safe to remove</translation>
    </message>
    <message>
        <source>USB 쓰기를 취소했습니다. USB 드라이브는 이전 그대로입니다.	</source>
        <translation>The USB write was cancelled. The USB drive is as it was.	</translation>
    </message>
    <message>
        <source>저장할 폴더에 파일을 쓸 수 없습니다.
다른 폴더를 고르세요.	</source>
        <translation>The folder to save to cannot take a new file.
Choose another folder.	</translation>
    </message>
    <message>
        <source>QMB 파일 포멧은 가로, 세로 각각 16384 픽셀, 16 x 16 픽셀 블록 1032192개 까지만 지원합니다.
보드를 줄이세요.	</source>
        <translation>The QMB file format supports at most 16384 pixels a side and 1032192 blocks of 16 x 16 pixels.
Make the board smaller.	</translation>
    </message>
    <message>
        <source>불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 불러오십시오.</source>
        <translation>No source is loaded. Load one with the File button first.</translation>
    </message>
    <message>
        <source>보드 미리 보기 (처음 %1초)</source>
        <translation>Preview on board (first %1 s)</translation>
    </message>
    <message>
        <source>프레임 %1 / %2 (처음 %3초)</source>
        <translation>Frame %1 / %2 (first %3 s)</translation>
    </message>
    <message>
        <source>파일이 손상되어 쓸 수 없습니다: %1 (%2)	</source>
        <translation>The file is damaged and cannot be written: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일 내용이 이름과 맞지 않습니다: %1 (%2 파일입니다)	</source>
        <translation>The file's content does not match its name: %1 (it is a %2 file)	</translation>
    </message>
    <message>
        <source>전광판 파일이 아닙니다: %1 (%2)	</source>
        <translation>Not a board file: %1 (%2)	</translation>
    </message>
    <message>
        <source>모든 파일을 폴더에 썼습니다: %1	</source>
        <translation>All files were written to the folder %1.	</translation>
    </message>
</context>
<context>
    <name>UsbWriter</name>
    <message>
        <source>파일을 만들 수 없습니다: %1 (%2)	</source>
        <translation>Cannot create the file: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없습니다: %1 (%2)	</source>
        <translation>Cannot read the file: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일을 쓸 수 없습니다: %1 (%2)	</source>
        <translation>Cannot write the file: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일이 끝까지 복사되지 않았습니다: %1 (%2 / %3 바이트)	</source>
        <translation>The file was not copied whole: %1 (%2 of %3 bytes)	</translation>
    </message>
    <message>
        <source>파일 이름을 전광판의 문자 코드(%2)로 쓸 수 없습니다: %1	</source>
        <translation>The file name cannot be written in the board&apos;s code page (%2): %1	</translation>
    </message>
    <message>
        <source>파일 이름에 USB 드라이브가 허용하지 않는 문자가 있습니다: %1	</source>
        <translation>The file name holds characters a USB drive does not allow: %1	</translation>
    </message>
    <message>
        <source>파일 이름이 너무 깁니다 (전광판 경로 259자 초과): %1	</source>
        <translation>The file name is too long (board path over 259 characters): %1	</translation>
    </message>
    <message>
        <source>폴더를 만들 수 없습니다: %1 (%2)	</source>
        <translation>Cannot create the folder: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일을 제자리에 놓을 수 없습니다: %1 (%2)	</source>
        <translation>Cannot put the file in place: %1 (%2)	</translation>
    </message>
    <message>
        <source>USB 드라이브에 기록을 마칠 수 없습니다: %1 (%2)	</source>
        <translation>Cannot finish writing to the USB drive: %1 (%2)	</translation>
    </message>
    <message>
        <source>다시 읽은 복사본이 원본과 다릅니다: %1	</source>
        <translation>The copy read back differs from the original: %1	</translation>
    </message>
    <message>
        <source>USB 드라이브의 폴더가 없습니다: %1	</source>
        <translation>The USB drive folder does not exist: %1	</translation>
    </message>
    <message>
        <source>일반 파일이 아닙니다: %1	</source>
        <translation>Not a regular file: %1	</translation>
    </message>
    <message>
        <source>두 파일이 USB 드라이브에서 같은 이름이 됩니다 (대소문자는 구별되지 않습니다): %1, %2	</source>
        <translation>Two files would have the same name on the USB drive (letter case does not count): %1, %2	</translation>
    </message>
    <message>
        <source>USB 드라이브에 있는 이 파일은 자기 자신 위에 복사됩니다: %1	</source>
        <translation>This file is on the USB drive and would be copied over itself: %1	</translation>
    </message>
    <message>
        <source>USB 드라이브의 빈 공간이 모자랍니다: %1 (필요 %2 바이트, 남은 공간 %3 바이트)	</source>
        <translation>Not enough free space on the USB drive: %1 (%2 bytes needed, %3 bytes free)	</translation>
    </message>
    <message>
        <source>Windows가 장치 이름으로 예약한 파일 이름이라 USB 드라이브에 쓸 수 없습니다: %1	</source>
        <translation>The name is reserved for a device by Windows and cannot go on the USB drive: %1	</translation>
    </message>
    <message>
        <source>(nand1 폴더에 이미 있는 파일은 합계에 넣지 않았습니다.)	</source>
        <translation>(Files already in nand1 are not counted.)	</translation>
    </message>
    <message numerus="yes">
        <source>%1 폴더에 시나리오에 없는 이전 파일이 %n개 있습니다.	</source>
        <translation>
            <numerusform>%n older file in %1 is not in the scenario	</numerusform>
            <numerusform>%n older files in %1 are not in the scenario	</numerusform>
        </translation>
    </message>
    <message>
        <source>모든 파일이 USB 드라이브에 기록되었습니다. 이제 드라이브를 빼도 됩니다.	</source>
        <translation>All files are on the USB drive. It can be removed now.	</translation>
    </message>
    <message>
        <source>꺼내기</source>
        <translation>Eject</translation>
    </message>
    <message>
        <source>USB 드라이브를 꺼냈습니다. 이제 빼도 됩니다.	</source>
        <translation>The USB drive was ejected and can be removed now.	</translation>
    </message>
    <message>
        <source>USB 드라이브를 꺼낼 수 없습니다: %1	</source>
        <translation>Cannot eject the USB drive: %1	</translation>
    </message>
    <message>
        <source>디스크 서비스가 마운트한 드라이브가 아닙니다: %1</source>
        <translation>the disk service has no drive mounted at %1</translation>
    </message>
    <message>
        <source>파일 이름을 바꿀 수 없습니다: %1 → %2 (%3)	</source>
        <translation>Cannot rename %1 to %2 (%3)	</translation>
    </message>
    <message>
        <source>파일을 지울 수 없습니다: %1 (%2)	</source>
        <translation>Cannot remove the file: %1 (%2)	</translation>
    </message>
    <message>
        <source>이전 파일 %1 은(는) 지금 %2 에 있습니다.	</source>
        <translation>The earlier file %1 is now at %2.	</translation>
    </message>
    <message>
        <source>이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 드라이브를 이전 상태로 되돌립니다.	</source>
        <translation>The next write to this drive, or clipvane-cli usb repair %1, restores its earlier state.	</translation>
    </message>
    <message>
        <source>새 파일은 모두 제자리에 있습니다. 이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 쓰기를 마무리합니다.	</source>
        <translation>The new files are all in place. The next write to this drive, or clipvane-cli usb repair %1, finishes the write.	</translation>
    </message>
    <message>
        <source>이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 그 파일을 지웁니다.	</source>
        <translation>The next write to this drive, or clipvane-cli usb repair %1, removes it.	</translation>
    </message>
    <message>
        <source>끝나지 않은 쓰기를 마무리했습니다. 드라이브에는 새 파일이 있습니다.	</source>
        <translation>Finished a write that was cut short: the drive holds the new files.	</translation>
    </message>
    <message>
        <source>끝나지 않은 쓰기를 되돌렸습니다. 드라이브에는 이전 파일이 있습니다.	</source>
        <translation>Took back a write that was cut short: the drive holds its earlier files.	</translation>
    </message>
    <message>
        <source>고칠 것이 없습니다. 끝나지 않은 쓰기가 없습니다.	</source>
        <translation>Nothing to repair: no write was cut short on this drive.	</translation>
    </message>
    <message>
        <source>전광판의 문자 코드(%1)로 바꾸는 기능을 쓸 수 없습니다: %2	</source>
        <translation>The conversion to the board's code page (%1) cannot run: %2	</translation>
    </message>
    <message numerus="yes">
        <source>남아 있던 임시 파일 %n개를 지웠습니다.	</source>
        <translation>
            <numerusform>Removed %n temporary file that was left.	</numerusform>
            <numerusform>Removed %n temporary files that were left.	</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CTextDlg</name>
    <message>
        <source>텍스트: '%1' — %2 px</source>
        <translation>Text: '%1' — %2 px</translation>
    </message>
    <message>
        <source>텍스트: '%1' — %2초, %3 px/s</source>
        <translation>Text: '%1' — %2 s at %3 px/s</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>문구(&amp;M)</source>
        <translation>&amp;Message</translation>
    </message>
    <message>
        <source>보드에 보일 문구입니다. 여러 줄도 됩니다(최대 2000자).</source>
        <translation>The message the board shows; it may have several lines (at most 2000 characters).</translation>
    </message>
    <message>
        <source>글꼴(&amp;F)</source>
        <translation>&amp;Font</translation>
    </message>
    <message>
        <source>설치된 글꼴입니다. 기본은 한글이 있는 나눔고딕입니다.</source>
        <translation>An installed font; the default is NanumGothic, which holds Hangul.</translation>
    </message>
    <message>
        <source>보드에 맞춤</source>
        <translation>Fit the board</translation>
    </message>
    <message>
        <source>크기(&amp;S)</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <source>글자 크기(보드 픽셀)입니다. 0이면 보드 높이에 맞춥니다.</source>
        <translation>The text size in board pixels; 0 fits the board's height.</translation>
    </message>
    <message>
        <source>굵게(&amp;B)</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <source>부드럽게(&amp;A)</source>
        <translation>Smooth (&amp;anti-aliased)</translation>
    </message>
    <message>
        <source>글자 가장자리를 부드럽게 합니다. 끄면 모든 점이 글자, 테두리, 배경 색 가운데 하나입니다.</source>
        <translation>Smooths the glyphs' edges; off, every dot is the text, outline or background colour.</translation>
    </message>
    <message>
        <source>글자 색(&amp;C)</source>
        <translation>Text &amp;colour</translation>
    </message>
    <message>
        <source>글자 색입니다(#RRGGBB).</source>
        <translation>The text colour (#RRGGBB).</translation>
    </message>
    <message>
        <source>배경 색(&amp;G)</source>
        <translation>Back&amp;ground</translation>
    </message>
    <message>
        <source>배경 색입니다(#RRGGBB).</source>
        <translation>The background colour (#RRGGBB).</translation>
    </message>
    <message>
        <source>테두리(&amp;O)</source>
        <translation>&amp;Outline</translation>
    </message>
    <message>
        <source>글자 둘레의 테두리 두께입니다(0에서 2 픽셀).</source>
        <translation>The outline around the glyphs, 0 to 2 pixels.</translation>
    </message>
    <message>
        <source>테두리 색(&amp;L)</source>
        <translation>Out&amp;line colour</translation>
    </message>
    <message>
        <source>테두리 색입니다(#RRGGBB).</source>
        <translation>The outline colour (#RRGGBB).</translation>
    </message>
    <message>
        <source>왼쪽</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>가운데</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>오른쪽</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>정렬(&amp;N)</source>
        <translation>Alig&amp;nment</translation>
    </message>
    <message>
        <source>줄을 보드 안에서 어디에 둘지입니다.</source>
        <translation>Where each line stands on the board.</translation>
    </message>
    <message>
        <source>멈춤</source>
        <translation>Still</translation>
    </message>
    <message>
        <source>왼쪽으로 흐름</source>
        <translation>Scroll left</translation>
    </message>
    <message>
        <source>위로 흐름</source>
        <translation>Scroll up</translation>
    </message>
    <message>
        <source>움직임(&amp;T)</source>
        <translation>Mo&amp;tion</translation>
    </message>
    <message>
        <source>멈춘 글자는 그림 형식으로, 흐르는 글자는 영상 형식으로 저장합니다.</source>
        <translation>A still text is written in a picture format, a scrolling one in a movie format.</translation>
    </message>
    <message>
        <source>속도(&amp;P)</source>
        <translation>S&amp;peed</translation>
    </message>
    <message>
        <source>흐르는 속도입니다(초당 1에서 500 보드 픽셀).</source>
        <translation>The scroll's speed, 1 to 500 board pixels per second.</translation>
    </message>
    <message>
        <source>반복(&amp;R)</source>
        <translation>&amp;Repeat</translation>
    </message>
    <message>
        <source>흐름을 몇 번 되풀이할지입니다.</source>
        <translation>How many times the scroll runs.</translation>
    </message>
    <message>
        <source>초</source>
        <translation> s</translation>
    </message>
    <message>
        <source>길이(&amp;D)</source>
        <translation>&amp;Duration</translation>
    </message>
    <message>
        <source>멈춘 글자를 영상 형식으로 보일 시간입니다.</source>
        <translation>How long a still text shows in a movie format.</translation>
    </message>
    <message>
        <source>보드 미리 보기</source>
        <translation>Board preview</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>색은 #RRGGBB로 입력하십시오.</source>
        <translation>Enter colours as #RRGGBB.</translation>
    </message>
</context>
<context>
    <name>QueueModel</name>
    <message>
        <source>대기</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>변환 중 %1%</source>
        <translation>Converting %1 %</translation>
    </message>
    <message>
        <source>완료 (%1 KB)</source>
        <translation>Done (%1 KB)</translation>
    </message>
    <message>
        <source>실패: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>중지됨</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>소스</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>출력</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>State</translation>
    </message>
</context>
<context>
    <name>QueueWindow</name>
    <message>
        <source>대기열</source>
        <translation>Queue</translation>
    </message>
    <message>
        <source>대기열 항목</source>
        <translation>Queue items</translation>
    </message>
    <message>
        <source>끌거나 Ctrl+위/아래 키로 변환 순서를 바꿉니다</source>
        <translation>Drag, or press Ctrl+Up or Ctrl+Down, to change the order of conversion</translation>
    </message>
    <message>
        <source>파일 추가…</source>
        <translation>Add files…</translation>
    </message>
    <message>
        <source>파일마다 전체 그림과 지금의 보드로 대기열에 넣습니다</source>
        <translation>Adds each file with its whole picture and the current board</translation>
    </message>
    <message>
        <source>제거</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>선택한 항목을 대기열에서 뺍니다</source>
        <translation>Removes the selected items from the queue</translation>
    </message>
    <message>
        <source>시작</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>기다리는 항목을 차례로 변환합니다</source>
        <translation>Converts the waiting items in order</translation>
    </message>
    <message>
        <source>중지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>선택한 항목의 변환을 중지합니다</source>
        <translation>Stops the selected items</translation>
    </message>
    <message>
        <source>모두 중지</source>
        <translation>Stop all</translation>
    </message>
    <message>
        <source>실행 중인 변환을 중지하고 다음 항목을 시작하지 않습니다</source>
        <translation>Stops the running conversion and starts no other item</translation>
    </message>
    <message>
        <source>실패 다시 시도</source>
        <translation>Retry failed</translation>
    </message>
    <message>
        <source>실패하거나 중지된 항목을 다시 기다리게 합니다</source>
        <translation>Makes the failed and stopped items wait again</translation>
    </message>
    <message>
        <source>완료 지우기</source>
        <translation>Clear done</translation>
    </message>
    <message>
        <source>완료된 항목을 대기열에서 뺍니다</source>
        <translation>Removes the finished items from the queue</translation>
    </message>
    <message>
        <source>폴더 열기</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>선택한 항목의 출력 폴더를 엽니다</source>
        <translation>Opens the selected item's output folder</translation>
    </message>
    <message>
        <source>출력 폴더…</source>
        <translation>Output folder…</translation>
    </message>
    <message>
        <source>추가한 파일을 쓸 폴더를 고릅니다</source>
        <translation>Chooses the folder the added files are written to</translation>
    </message>
    <message>
        <source>추가한 파일을 쓰는 폴더</source>
        <translation>The folder the added files are written to</translation>
    </message>
    <message>
        <source>동시에</source>
        <translation>At once</translation>
    </message>
    <message>
        <source>한 번에 변환하는 항목 수입니다. 자동은 코어 수에 맞춥니다</source>
        <translation>How many items are converted at once; auto follows the number of cores</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>대기열에 파일 추가</source>
        <translation>Add files to the queue</translation>
    </message>
    <message>
        <source>출력 폴더</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>폴더를 열 수 없습니다: %1</source>
        <translation>Cannot open the folder: %1</translation>
    </message>
</context>
</TS>
