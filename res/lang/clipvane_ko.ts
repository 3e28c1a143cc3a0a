<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="ko_KR">
<context>
    <name>BoardChooser</name>
    <message>
        <source>보드 파일 (*.json)</source>
        <translation>보드 파일 (*.json)</translation>
    </message>
    <message>
        <source>보드</source>
        <translation>보드</translation>
    </message>
    <message>
        <source>저장한 보드를 고르면 그 값이 칸에 들어갑니다</source>
        <translation>저장한 보드를 고르면 그 값이 칸에 들어갑니다</translation>
    </message>
    <message>
        <source>저장...</source>
        <translation>저장...</translation>
    </message>
    <message>
        <source>지금 값을 이름 붙인 보드로 저장합니다</source>
        <translation>지금 값을 이름 붙인 보드로 저장합니다</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>고른 보드를 지웁니다</source>
        <translation>고른 보드를 지웁니다</translation>
    </message>
    <message>
        <source>색...</source>
        <translation>색...</translation>
    </message>
    <message>
        <source>이 보드의 색 보정</source>
        <translation>이 보드의 색 보정</translation>
    </message>
    <message>
        <source>가져오기...</source>
        <translation>가져오기...</translation>
    </message>
    <message>
        <source>보드 파일을 읽어 저장합니다</source>
        <translation>보드 파일을 읽어 저장합니다</translation>
    </message>
    <message>
        <source>내보내기...</source>
        <translation>내보내기...</translation>
    </message>
    <message>
        <source>고른 보드를 보드 파일로 씁니다</source>
        <translation>고른 보드를 보드 파일로 씁니다</translation>
    </message>
    <message>
        <source>직접 입력</source>
        <translation>직접 입력</translation>
    </message>
    <message>
        <source>%1 (바뀜)</source>
        <translation>%1 (바뀜)</translation>
    </message>
    <message>
        <source>보드 &quot;%1&quot;을(를) 쓸 수 없습니다: %2</source>
        <translation>보드 &quot;%1&quot;을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>보드 &quot;%1&quot;이(가) 이미 있습니다. 바꿀까요?</source>
        <translation>보드 &quot;%1&quot;이(가) 이미 있습니다. 바꿀까요?</translation>
    </message>
    <message>
        <source>보드를 저장하지 못했습니다: %1</source>
        <translation>보드를 저장하지 못했습니다: %1</translation>
    </message>
    <message>
        <source>보드 저장</source>
        <translation>보드 저장</translation>
    </message>
    <message>
        <source>보드 이름 (1-64자, / 와 \ 없이):</source>
        <translation>보드 이름 (1-64자, / 와 \ 없이):</translation>
    </message>
    <message>
        <source>보드 이름을 쓸 수 없습니다: %1</source>
        <translation>보드 이름을 쓸 수 없습니다: %1</translation>
    </message>
    <message>
        <source>보드 &quot;%1&quot;을(를) 지울까요?</source>
        <translation>보드 &quot;%1&quot;을(를) 지울까요?</translation>
    </message>
    <message>
        <source>보드 가져오기</source>
        <translation>보드 가져오기</translation>
    </message>
    <message>
        <source>보드 파일을 읽지 못했습니다: %1</source>
        <translation>보드 파일을 읽지 못했습니다: %1</translation>
    </message>
    <message>
        <source>보드 내보내기</source>
        <translation>보드 내보내기</translation>
    </message>
    <message>
        <source>보드 파일을 쓰지 못했습니다: %1</source>
        <translation>보드 파일을 쓰지 못했습니다: %1</translation>
    </message>
</context>
<context>
    <name>ColourCorrectionDlg</name>
    <message>
        <source>빨강</source>
        <translation>빨강</translation>
    </message>
    <message>
        <source>초록</source>
        <translation>초록</translation>
    </message>
    <message>
        <source>파랑</source>
        <translation>파랑</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>보드 색 보정</source>
        <translation>보드 색 보정</translation>
    </message>
    <message>
        <source>이 보드의 색을 보정합니다</source>
        <translation>이 보드의 색을 보정합니다</translation>
    </message>
    <message>
        <source>보드가 스스로 보정하지 않을 때만 켜십시오</source>
        <translation>보드가 스스로 보정하지 않을 때만 켜십시오</translation>
    </message>
    <message>
        <source>감마</source>
        <translation>감마</translation>
    </message>
    <message>
        <source>밝기</source>
        <translation>밝기</translation>
    </message>
    <message>
        <source>화이트 밸런스</source>
        <translation>화이트 밸런스</translation>
    </message>
    <message>
        <source>이득</source>
        <translation>이득</translation>
    </message>
    <message>
        <source>전 / 후</source>
        <translation>전 / 후</translation>
    </message>
</context>
<context>
    <name>CorrectionSwatches</name>
    <message>
        <source>보정 전과 후의 색</source>
        <translation>보정 전과 후의 색</translation>
    </message>
</context>
<context>
    <name>BoardViewLauncher</name>
    <message>
        <source>보드 미리 보기</source>
        <translation>보드 미리 보기</translation>
    </message>
    <message>
        <source>보드 보기</source>
        <translation>보드 보기</translation>
    </message>
    <message>
        <source>보드 미리 보기를 만드는 중입니다...</source>
        <translation>보드 미리 보기를 만드는 중입니다...</translation>
    </message>
    <message>
        <source>보드 미리 보기를 만들 수 없습니다: %1</source>
        <translation>보드 미리 보기를 만들 수 없습니다: %1</translation>
    </message>
    <message>
        <source>변환하지 않고 전광판에서 보일 모습을 미리 봅니다</source>
        <translation>변환하지 않고 전광판에서 보일 모습을 미리 봅니다</translation>
    </message>
    <message>
        <source>변환한 파일을 전광판에서 보일 모습으로 봅니다</source>
        <translation>변환한 파일을 전광판에서 보일 모습으로 봅니다</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Clipvane 정보</source>
        <translation>Clipvane 정보</translation>
    </message>
    <message>
        <source>Clipvane 버전 %1</source>
        <translation>Clipvane 버전 %1</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>CBoardViewDlg</name>
    <message>
        <source>보드 보기</source>
        <translation>보드 보기</translation>
    </message>
    <message>
        <source>보드 화면</source>
        <translation>보드 화면</translation>
    </message>
    <message>
        <source>이전 프레임</source>
        <translation>이전 프레임</translation>
    </message>
    <message>
        <source>일시 정지</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>다음 프레임</source>
        <translation>다음 프레임</translation>
    </message>
    <message>
        <source>모듈 격자</source>
        <translation>모듈 격자</translation>
    </message>
    <message>
        <source>둥근 점</source>
        <translation>둥근 점</translation>
    </message>
    <message>
        <source>프레임 번호</source>
        <translation>프레임 번호</translation>
    </message>
    <message>
        <source>재생 시간</source>
        <translation>재생 시간</translation>
    </message>
    <message>
        <source>파일 정보</source>
        <translation>파일 정보</translation>
    </message>
    <message>
        <source>문제</source>
        <translation>문제</translation>
    </message>
    <message>
        <source>읽는 중: %1</source>
        <translation>읽는 중: %1</translation>
    </message>
    <message>
        <source>보드 보기 - %1</source>
        <translation>보드 보기 - %1</translation>
    </message>
    <message>
        <source>%1, %2 x %3 픽셀</source>
        <translation>%1, %2 x %3 픽셀</translation>
    </message>
    <message>
        <source>, 초당 %1 프레임</source>
        <translation>, 초당 %1 프레임</translation>
    </message>
    <message>
        <source>, %1 프레임마다 하나씩</source>
        <translation>, %1 프레임마다 하나씩</translation>
    </message>
    <message>
        <source>, 프레임 간격 %1 ms</source>
        <translation>, 프레임 간격 %1 ms</translation>
    </message>
    <message>
        <source>문제: %1</source>
        <translation>문제: %1</translation>
    </message>
    <message>
        <source>재생</source>
        <translation>재생</translation>
    </message>
    <message>
        <source>읽을 수 있는 프레임이 없습니다</source>
        <translation>읽을 수 있는 프레임이 없습니다</translation>
    </message>
    <message>
        <source>프레임 %1 / %2</source>
        <translation>프레임 %1 / %2</translation>
    </message>
</context>
<context>
    <name>CConvertDlg</name>
    <message>
        <source>폴더</source>
        <translation>폴더</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>USB(간편영상추가)</source>
        <translation>USB(간편영상추가)</translation>
    </message>
    <message>
        <source>출력포멧</source>
        <translation>출력포멧</translation>
    </message>
    <message>
        <source>고화질</source>
        <translation>고화질</translation>
    </message>
    <message>
        <source>고압축</source>
        <translation>고압축</translation>
    </message>
    <message>
        <source>변환</source>
        <translation>변환</translation>
    </message>
    <message>
        <source>모듈수</source>
        <translation>모듈수</translation>
    </message>
    <message>
        <source>출력 디렉토리</source>
        <translation>출력 디렉토리</translation>
    </message>
    <message>
        <source>가로(H)</source>
        <translation>가로(H)</translation>
    </message>
    <message>
        <source>세로(V)</source>
        <translation>세로(V)</translation>
    </message>
    <message>
        <source>소스 영상 파일</source>
        <translation>소스 영상 파일</translation>
    </message>
    <message>
        <source>필터</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>출력화질</source>
        <translation>출력화질</translation>
    </message>
    <message>
        <source>모듈픽셀수</source>
        <translation>모듈픽셀수</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>소스 파일 열기</source>
        <translation type="vanished">소스 파일 열기</translation>
    </message>
    <message>
        <source>영상, 애니메이션 GIF 또는 그림을 불러옵니다. 오른쪽 버튼: 최근 소스</source>
        <translation>영상, 애니메이션 GIF 또는 그림을 불러옵니다. 오른쪽 버튼: 최근 소스</translation>
    </message>
    <message>
        <source>자르기 X</source>
        <translation>자르기 X</translation>
    </message>
    <message>
        <source>자르기 사각형의 왼쪽 끝 (미리보기 픽셀)</source>
        <translation>자르기 사각형의 왼쪽 끝 (미리보기 픽셀)</translation>
    </message>
    <message>
        <source>자르기 Y</source>
        <translation>자르기 Y</translation>
    </message>
    <message>
        <source>자르기 사각형의 위쪽 끝 (미리보기 픽셀)</source>
        <translation>자르기 사각형의 위쪽 끝 (미리보기 픽셀)</translation>
    </message>
    <message>
        <source>자르기 폭</source>
        <translation>자르기 폭</translation>
    </message>
    <message>
        <source>자르기 사각형의 폭 (미리보기 픽셀)</source>
        <translation>자르기 사각형의 폭 (미리보기 픽셀)</translation>
    </message>
    <message>
        <source>자르기 높이</source>
        <translation>자르기 높이</translation>
    </message>
    <message>
        <source>자르기 사각형의 높이 (미리보기 픽셀)</source>
        <translation>자르기 사각형의 높이 (미리보기 픽셀)</translation>
    </message>
    <message>
        <source>초당 프레임 수</source>
        <translation>초당 프레임 수</translation>
    </message>
    <message>
        <source>출력 파일의 초당 프레임 수</source>
        <translation>출력 파일의 초당 프레임 수</translation>
    </message>
    <message>
        <source>가로 모듈 수</source>
        <translation>가로 모듈 수</translation>
    </message>
    <message>
        <source>전광판의 가로 모듈 수 (1에서 1024)</source>
        <translation type="vanished">전광판의 가로 모듈 수 (1에서 1024)</translation>
    </message>
    <message>
        <source>세로 모듈 수</source>
        <translation>세로 모듈 수</translation>
    </message>
    <message>
        <source>전광판의 세로 모듈 수 (1에서 1024)</source>
        <translation type="vanished">전광판의 세로 모듈 수 (1에서 1024)</translation>
    </message>
    <message>
        <source>모듈 가로 픽셀 수</source>
        <translation>모듈 가로 픽셀 수</translation>
    </message>
    <message>
        <source>모듈 하나의 가로 픽셀 수 (1에서 64)</source>
        <translation type="vanished">모듈 하나의 가로 픽셀 수 (1에서 64)</translation>
    </message>
    <message>
        <source>모듈 세로 픽셀 수</source>
        <translation>모듈 세로 픽셀 수</translation>
    </message>
    <message>
        <source>모듈 하나의 세로 픽셀 수 (1에서 64)</source>
        <translation type="vanished">모듈 하나의 세로 픽셀 수 (1에서 64)</translation>
    </message>
    <message>
        <source>H.264 영상 스트림 (.qmb)</source>
        <translation>H.264 영상 스트림 (.qmb)</translation>
    </message>
    <message>
        <source>압축한 프레임, 128 모듈까지 (.qma)</source>
        <translation>압축한 프레임, 128 모듈까지 (.qma)</translation>
    </message>
    <message>
        <source>압축한 프레임, 모듈 수 제한 없음 (.qmd)</source>
        <translation>압축한 프레임, 모듈 수 제한 없음 (.qmd)</translation>
    </message>
    <message>
        <source>RGB565 정지 그림 (.qia)</source>
        <translation>RGB565 정지 그림 (.qia)</translation>
    </message>
    <message>
        <source>YUV 4:2:0 정지 그림 (.qib)</source>
        <translation>YUV 4:2:0 정지 그림 (.qib)</translation>
    </message>
    <message>
        <source>이 밝기보다 어두운 픽셀은 검게 됩니다</source>
        <translation>이 밝기보다 어두운 픽셀은 검게 됩니다</translation>
    </message>
    <message>
        <source>필터 밝기</source>
        <translation>필터 밝기</translation>
    </message>
    <message>
        <source>이 밝기(0에서 100)보다 어두운 픽셀은 검게 됩니다</source>
        <translation type="vanished">이 밝기(0에서 100)보다 어두운 픽셀은 검게 됩니다</translation>
    </message>
    <message>
        <source>불러온 소스를 전광판 파일로 변환합니다</source>
        <translation>불러온 소스를 전광판 파일로 변환합니다</translation>
    </message>
    <message>
        <source>실행 중인 작업을 중지합니다</source>
        <translation>실행 중인 작업을 중지합니다</translation>
    </message>
    <message>
        <source>USB 쓰기</source>
        <translation type="vanished">USB 쓰기</translation>
    </message>
    <message>
        <source>완성된 영상 파일을 USB 드라이브에 씁니다</source>
        <translation>완성된 영상 파일을 USB 드라이브에 씁니다</translation>
    </message>
    <message>
        <source>미리보기</source>
        <translation>미리보기</translation>
    </message>
    <message>
        <source>끌어서 자르기 사각형을 정합니다</source>
        <translation>끌어서 자르기 사각형을 정합니다</translation>
    </message>
    <message>
        <source>진행</source>
        <translation>진행</translation>
    </message>
    <message>
        <source>실행 중인 작업의 진행</source>
        <translation>실행 중인 작업의 진행</translation>
    </message>
    <message>
        <source>상태</source>
        <translation type="vanished">상태</translation>
    </message>
    <message>
        <source>소스 경로</source>
        <translation type="vanished">소스 경로</translation>
    </message>
    <message>
        <source>소스 정보</source>
        <translation type="vanished">소스 정보</translation>
    </message>
    <message>
        <source>소스와 미리보기의 크기</source>
        <translation>소스와 미리보기의 크기</translation>
    </message>
    <message>
        <source>전광판 폭 (픽셀)</source>
        <translation type="vanished">전광판 폭 (픽셀)</translation>
    </message>
    <message>
        <source>전광판의 가로 픽셀 수</source>
        <translation>전광판의 가로 픽셀 수</translation>
    </message>
    <message>
        <source>전광판 높이 (픽셀)</source>
        <translation type="vanished">전광판 높이 (픽셀)</translation>
    </message>
    <message>
        <source>전광판의 세로 픽셀 수</source>
        <translation>전광판의 세로 픽셀 수</translation>
    </message>
    <message>
        <source>가로 모듈 수 조절</source>
        <translation>가로 모듈 수 조절</translation>
    </message>
    <message>
        <source>가로 모듈 수를 하나씩 바꿉니다</source>
        <translation>가로 모듈 수를 하나씩 바꿉니다</translation>
    </message>
    <message>
        <source>세로 모듈 수 조절</source>
        <translation>세로 모듈 수 조절</translation>
    </message>
    <message>
        <source>세로 모듈 수를 하나씩 바꿉니다</source>
        <translation>세로 모듈 수를 하나씩 바꿉니다</translation>
    </message>
    <message>
        <source>모듈 가로 픽셀 수 조절</source>
        <translation>모듈 가로 픽셀 수 조절</translation>
    </message>
    <message>
        <source>모듈 가로 픽셀 수를 하나씩 바꿉니다</source>
        <translation>모듈 가로 픽셀 수를 하나씩 바꿉니다</translation>
    </message>
    <message>
        <source>모듈 세로 픽셀 수 조절</source>
        <translation>모듈 세로 픽셀 수 조절</translation>
    </message>
    <message>
        <source>모듈 세로 픽셀 수를 하나씩 바꿉니다</source>
        <translation>모듈 세로 픽셀 수를 하나씩 바꿉니다</translation>
    </message>
    <message>
        <source>%1: 0 이상의 정수를 입력하십시오.</source>
        <translation>%1: 0 이상의 정수를 입력하십시오.</translation>
    </message>
    <message>
        <source>%1: %2에서 %3 사이의 정수를 입력하십시오.</source>
        <translation>%1: %2에서 %3 사이의 정수를 입력하십시오.</translation>
    </message>
    <message>
        <source>소스를 읽는 중</source>
        <translation>소스를 읽는 중</translation>
    </message>
    <message>
        <source>인코딩 중</source>
        <translation>인코딩 중</translation>
    </message>
    <message>
        <source>프레임을 쓰는 중</source>
        <translation>프레임을 쓰는 중</translation>
    </message>
    <message>
        <source>액세스 유닛 목록 작성 중</source>
        <translation>액세스 유닛 목록 작성 중</translation>
    </message>
    <message>
        <source>최근 소스 없음</source>
        <translation>최근 소스 없음</translation>
    </message>
    <message>
        <source>소스 그림</source>
        <translation>소스 그림</translation>
    </message>
    <message>
        <source>불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 불러오십시오.</source>
        <translation>불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 불러오십시오.</translation>
    </message>
    <message>
        <source>변환을 중지할까요?</source>
        <translation>변환을 중지할까요?</translation>
    </message>
    <message>
        <source>폴더 열기</source>
        <translation>폴더 열기</translation>
    </message>
    <message>
        <source>완료: %1</source>
        <translation>완료: %1</translation>
    </message>
    <message>
        <source>선택한 언어로 Clipvane을 다시 시작합니다.</source>
        <translation>선택한 언어로 Clipvane을 다시 시작합니다.</translation>
    </message>
    <message>
        <source>전광판의 가로 모듈 수</source>
        <translation>전광판의 가로 모듈 수</translation>
    </message>
    <message>
        <source>전광판의 세로 모듈 수</source>
        <translation>전광판의 세로 모듈 수</translation>
    </message>
    <message>
        <source>모듈 하나의 가로 픽셀 수</source>
        <translation>모듈 하나의 가로 픽셀 수</translation>
    </message>
    <message>
        <source>모듈 하나의 세로 픽셀 수</source>
        <translation>모듈 하나의 세로 픽셀 수</translation>
    </message>
    <message>
        <source>%1 (%2에서 %3)</source>
        <translation>%1 (%2에서 %3)</translation>
    </message>
    <message>
        <source>보드 비율 유지</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>보드는 코드 페이지 %1에서 이름 &quot;%2&quot;을(를) 읽을 수 없습니다.
보드가 읽을 수 있는 이름 &quot;%3&quot;(으)로 저장할까요?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>썸네일 없음: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>폴더를 열 수 없습니다: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>보드가 실제로 재생하는 초당 프레임 수</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>자르기 사각형이 보드의 가로세로 비율을 유지합니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>대기열에 추가</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>대기열…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>대기열 파일을 읽을 수 없습니다: %1
대기열이 바뀌면 그 파일은 %2(으)로 남습니다.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>텍스트는 대기열에 넣을 수 없습니다.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>대기열에 넣지 못했습니다:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>지금의 작업을 대기열에 넣습니다. 출력 이름은 저장 대화상자에서 정합니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>대기열 창을 엽니다</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CConverterApp</name>
    <message>
        <source>Clipvane이 이미 실행 중입니다. 실행 중인 창을 사용하세요.	</source>
        <translation>Clipvane이 이미 실행 중입니다. 실행 중인 창을 사용하세요.	</translation>
    </message>
</context>
<context>
    <name>CDriveSelectDlg</name>
    <message>
        <source>이동식 드라이브(FAT32)</source>
        <translation>이동식 드라이브(FAT32)</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>FAT32 이동식 드라이브가 없습니다</source>
        <translation>FAT32 이동식 드라이브가 없습니다</translation>
    </message>
    <message>
        <source>새로 고침</source>
        <translation>새로 고침</translation>
    </message>
    <message>
        <source>폴더에 쓰기…</source>
        <translation>폴더에 쓰기…</translation>
    </message>
    <message>
        <source>쓸 폴더</source>
        <translation>쓸 폴더</translation>
    </message>
</context>
<context>
    <name>CUsbWriterDlg</name>
    <message>
        <source>확인</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>USB NAND 쓰기</source>
        <translation>USB NAND 쓰기</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>USB PLAY 쓰기</source>
        <translation>USB PLAY 쓰기</translation>
    </message>
    <message>
        <source>보드 보기</source>
        <translation>보드 보기</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>%1 파일이 이미 있습니다.
바꾸시겠습니까?</source>
        <translation>%1 파일이 이미 있습니다.
바꾸시겠습니까?</translation>
    </message>
    <message>
        <source>다음 파일이 이미 있습니다.

%1

모두 바꾸시겠습니까?</source>
        <translation>다음 파일이 이미 있습니다.

%1

모두 바꾸시겠습니까?</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Clipvane 정보(&amp;A)...</source>
        <translation>Clipvane 정보(&amp;A)...</translation>
    </message>
    <message>
        <source>내 컴퓨터</source>
        <translation>내 컴퓨터</translation>
    </message>
    <message>
        <source>ITEM 최대 10개까지만 지원합니다.	</source>
        <translation>ITEM 최대 10개까지만 지원합니다.	</translation>
    </message>
    <message>
        <source>선택된 파일이 존재하지 않습니다.	</source>
        <translation>선택된 파일이 존재하지 않습니다.	</translation>
    </message>
    <message>
        <source>USB BOARD 쓰기 성공.	</source>
        <translation>USB BOARD 쓰기 성공.	</translation>
    </message>
    <message>
        <source>파일이 존재하지 않습니다.	</source>
        <translation>파일이 존재하지 않습니다.	</translation>
    </message>
    <message>
        <source>전광판에 쓰는 총 용량은 30MB 를 넘을 수 없습니다.	</source>
        <translation>전광판에 쓰는 총 용량은 30MB 를 넘을 수 없습니다.	</translation>
    </message>
    <message>
        <source>등록된 파일이 없습니다.	</source>
        <translation>등록된 파일이 없습니다.	</translation>
    </message>
    <message>
        <source>USB PLAY 쓰기 성공.	</source>
        <translation>USB PLAY 쓰기 성공.	</translation>
    </message>
    <message>
        <source>소스 영상 파일이 존재하지 않습니다.	</source>
        <translation>소스 영상 파일이 존재하지 않습니다.	</translation>
    </message>
    <message>
        <source>소스</source>
        <translation>소스</translation>
    </message>
    <message>
        <source>샘플</source>
        <translation>샘플</translation>
    </message>
    <message>
        <source>지원하지 않는 포멧입니다.	</source>
        <translation>지원하지 않는 포멧입니다.	</translation>
    </message>
    <message>
        <source>변환을 할 수 없거나 지원되는 포멧이 아닙니다..	</source>
        <translation>변환을 할 수 없거나 지원되는 포멧이 아닙니다..	</translation>
    </message>
    <message>
        <source>QMA 파일 포멧은 128 모듈 까지만 지원합니다.
QMD 파일 포멧을 이용하세요.	</source>
        <translation>QMA 파일 포멧은 128 모듈 까지만 지원합니다.
QMD 파일 포멧을 이용하세요.	</translation>
    </message>
    <message>
        <source>소리만 있고 영상이 없는 파일입니다.	</source>
        <translation>소리만 있고 영상이 없는 파일입니다.	</translation>
    </message>
    <message>
        <source>%2초 중 %1초만 읽을 수 있었습니다</source>
        <translation>%2초 중 %1초만 읽을 수 있었습니다</translation>
    </message>
    <message>
        <source>보드는 %1번째 프레임마다 재생합니다: %2 fps</source>
        <translation>보드는 %1번째 프레임마다 재생합니다: %2 fps</translation>
    </message>
    <message>
        <source>불러오는 중: 프레임 %2개 중 %1개</source>
        <translation>불러오는 중: 프레임 %2개 중 %1개</translation>
    </message>
    <message>
        <source>불러오는 중: 프레임 %1개</source>
        <translation></translation>
    </message>
    <message>
        <source>저장할 파일이 소스 파일과 같습니다.
다른 이름을 고르세요.	</source>
        <translation>저장할 파일이 소스 파일과 같습니다.
다른 이름을 고르세요.	</translation>
    </message>
    <message>
        <source>저장할 경로가 일반 파일이 아닙니다(장치, FIFO, 소켓 또는 폴더).
다른 이름을 고르세요.	</source>
        <translation>저장할 경로가 일반 파일이 아닙니다(장치, FIFO, 소켓 또는 폴더).
다른 이름을 고르세요.	</translation>
    </message>
    <message>
        <source>지원하는 모든 미디어|*.avi;*.mpeg;*.mp4;*.mpe;*.mpg;*.m2v;*.mpa;*.wmv;*.wma;*.asf;*.gif;*.bmp;*.jpg;*.png;*.jpeg;*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;*.webp;*.tif;*.tiff;|Windows Media(*.wmv,*.wma,*.asf)|*.wmv;*.wma;*.asf|AVI Movie(*.avi)|*.avi|MPEG Movie|*.mpeg;*.mp4;|기타 동영상|*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;|Gif Animated|*.gif;|Image Files|*.bmp;*.jpg;*.jpeg;*.png;|모든 파일|*|</source>
        <translation>지원하는 모든 미디어|*.avi;*.mpeg;*.mp4;*.mpe;*.mpg;*.m2v;*.mpa;*.wmv;*.wma;*.asf;*.gif;*.bmp;*.jpg;*.png;*.jpeg;*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;*.webp;*.tif;*.tiff;|Windows Media(*.wmv,*.wma,*.asf)|*.wmv;*.wma;*.asf|AVI Movie(*.avi)|*.avi|MPEG Movie|*.mpeg;*.mp4;|기타 동영상|*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;|Gif Animated|*.gif;|Image Files|*.bmp;*.jpg;*.jpeg;*.png;|모든 파일|*|</translation>
    </message>
    <message>
        <source>복사하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)</source>
        <translation>복사하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)</translation>
    </message>
    <message>
        <source>확인하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)</source>
        <translation>확인하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)</translation>
    </message>
    <message>
        <source>USB 드라이브를 안전하게 뺄 수 있도록 마무리하는 중</source>
        <translation>USB 드라이브를 안전하게 뺄 수 있도록 마무리하는 중</translation>
    </message>
    <message>
        <source>USB 쓰기를 취소했습니다. USB 드라이브는 이전 그대로입니다.	</source>
        <translation>USB 쓰기를 취소했습니다. USB 드라이브는 이전 그대로입니다.	</translation>
    </message>
    <message>
        <source>저장할 폴더에 파일을 쓸 수 없습니다.
다른 폴더를 고르세요.	</source>
        <translation>저장할 폴더에 파일을 쓸 수 없습니다.
다른 폴더를 고르세요.	</translation>
    </message>
    <message>
        <source>QMB 파일 포멧은 가로, 세로 각각 16384 픽셀, 16 x 16 픽셀 블록 1032192개 까지만 지원합니다.
보드를 줄이세요.	</source>
        <translation>QMB 파일 포멧은 가로, 세로 각각 16384 픽셀, 16 x 16 픽셀 블록 1032192개 까지만 지원합니다.
보드를 줄이세요.	</translation>
    </message>
    <message>
        <source>불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 불러오십시오.</source>
        <translation>불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 불러오십시오.</translation>
    </message>
    <message>
        <source>보드 미리 보기 (처음 %1초)</source>
        <translation>보드 미리 보기 (처음 %1초)</translation>
    </message>
    <message>
        <source>프레임 %1 / %2 (처음 %3초)</source>
        <translation>프레임 %1 / %2 (처음 %3초)</translation>
    </message>
    <message>
        <source>파일이 손상되어 쓸 수 없습니다: %1 (%2)	</source>
        <translation>파일이 손상되어 쓸 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일 내용이 이름과 맞지 않습니다: %1 (%2 파일입니다)	</source>
        <translation>파일 내용이 이름과 맞지 않습니다: %1 (%2 파일입니다)	</translation>
    </message>
    <message>
        <source>전광판 파일이 아닙니다: %1 (%2)	</source>
        <translation>전광판 파일이 아닙니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>모든 파일을 폴더에 썼습니다: %1	</source>
        <translation>모든 파일을 폴더에 썼습니다: %1	</translation>
    </message>
</context>
<context>
    <name>UsbWriter</name>
    <message>
        <source>파일을 만들 수 없습니다: %1 (%2)	</source>
        <translation>파일을 만들 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없습니다: %1 (%2)	</source>
        <translation>파일을 읽을 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일을 쓸 수 없습니다: %1 (%2)	</source>
        <translation>파일을 쓸 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일이 끝까지 복사되지 않았습니다: %1 (%2 / %3 바이트)	</source>
        <translation>파일이 끝까지 복사되지 않았습니다: %1 (%2 / %3 바이트)	</translation>
    </message>
    <message>
        <source>파일 이름을 전광판의 문자 코드(%2)로 쓸 수 없습니다: %1	</source>
        <translation>파일 이름을 전광판의 문자 코드(%2)로 쓸 수 없습니다: %1	</translation>
    </message>
    <message>
        <source>파일 이름에 USB 드라이브가 허용하지 않는 문자가 있습니다: %1	</source>
        <translation>파일 이름에 USB 드라이브가 허용하지 않는 문자가 있습니다: %1	</translation>
    </message>
    <message>
        <source>파일 이름이 너무 깁니다 (전광판 경로 259자 초과): %1	</source>
        <translation>파일 이름이 너무 깁니다 (전광판 경로 259자 초과): %1	</translation>
    </message>
    <message>
        <source>폴더를 만들 수 없습니다: %1 (%2)	</source>
        <translation>폴더를 만들 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>파일을 제자리에 놓을 수 없습니다: %1 (%2)	</source>
        <translation>파일을 제자리에 놓을 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>USB 드라이브에 기록을 마칠 수 없습니다: %1 (%2)	</source>
        <translation>USB 드라이브에 기록을 마칠 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>다시 읽은 복사본이 원본과 다릅니다: %1	</source>
        <translation>다시 읽은 복사본이 원본과 다릅니다: %1	</translation>
    </message>
    <message>
        <source>USB 드라이브의 폴더가 없습니다: %1	</source>
        <translation>USB 드라이브의 폴더가 없습니다: %1	</translation>
    </message>
    <message>
        <source>일반 파일이 아닙니다: %1	</source>
        <translation>일반 파일이 아닙니다: %1	</translation>
    </message>
    <message>
        <source>두 파일이 USB 드라이브에서 같은 이름이 됩니다 (대소문자는 구별되지 않습니다): %1, %2	</source>
        <translation>두 파일이 USB 드라이브에서 같은 이름이 됩니다 (대소문자는 구별되지 않습니다): %1, %2	</translation>
    </message>
    <message>
        <source>USB 드라이브에 있는 이 파일은 자기 자신 위에 복사됩니다: %1	</source>
        <translation>USB 드라이브에 있는 이 파일은 자기 자신 위에 복사됩니다: %1	</translation>
    </message>
    <message>
        <source>USB 드라이브의 빈 공간이 모자랍니다: %1 (필요 %2 바이트, 남은 공간 %3 바이트)	</source>
        <translation>USB 드라이브의 빈 공간이 모자랍니다: %1 (필요 %2 바이트, 남은 공간 %3 바이트)	</translation>
    </message>
    <message>
        <source>Windows가 장치 이름으로 예약한 파일 이름이라 USB 드라이브에 쓸 수 없습니다: %1	</source>
        <translation>Windows가 장치 이름으로 예약한 파일 이름이라 USB 드라이브에 쓸 수 없습니다: %1	</translation>
    </message>
    <message>
        <source>(nand1 폴더에 이미 있는 파일은 합계에 넣지 않았습니다.)	</source>
        <translation>(nand1 폴더에 이미 있는 파일은 합계에 넣지 않았습니다.)	</translation>
    </message>
    <message numerus="yes">
        <source>%1 폴더에 시나리오에 없는 이전 파일이 %n개 있습니다.	</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>모든 파일이 USB 드라이브에 기록되었습니다. 이제 드라이브를 빼도 됩니다.	</source>
        <translation>모든 파일이 USB 드라이브에 기록되었습니다. 이제 드라이브를 빼도 됩니다.	</translation>
    </message>
    <message>
        <source>꺼내기</source>
        <translation>꺼내기</translation>
    </message>
    <message>
        <source>USB 드라이브를 꺼냈습니다. 이제 빼도 됩니다.	</source>
        <translation>USB 드라이브를 꺼냈습니다. 이제 빼도 됩니다.	</translation>
    </message>
    <message>
        <source>USB 드라이브를 꺼낼 수 없습니다: %1	</source>
        <translation>USB 드라이브를 꺼낼 수 없습니다: %1	</translation>
    </message>
    <message>
        <source>디스크 서비스가 마운트한 드라이브가 아닙니다: %1</source>
        <translation>디스크 서비스가 마운트한 드라이브가 아닙니다: %1</translation>
    </message>
    <message>
        <source>파일 이름을 바꿀 수 없습니다: %1 → %2 (%3)	</source>
        <translation>파일 이름을 바꿀 수 없습니다: %1 → %2 (%3)	</translation>
    </message>
    <message>
        <source>파일을 지울 수 없습니다: %1 (%2)	</source>
        <translation>파일을 지울 수 없습니다: %1 (%2)	</translation>
    </message>
    <message>
        <source>이전 파일 %1 은(는) 지금 %2 에 있습니다.	</source>
        <translation>이전 파일 %1 은(는) 지금 %2 에 있습니다.	</translation>
    </message>
    <message>
        <source>이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 드라이브를 이전 상태로 되돌립니다.	</source>
        <translation>이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 드라이브를 이전 상태로 되돌립니다.	</translation>
    </message>
    <message>
        <source>새 파일은 모두 제자리에 있습니다. 이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 쓰기를 마무리합니다.	</source>
        <translation>새 파일은 모두 제자리에 있습니다. 이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 쓰기를 마무리합니다.	</translation>
    </message>
    <message>
        <source>이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 그 파일을 지웁니다.	</source>
        <translation>이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) 그 파일을 지웁니다.	</translation>
    </message>
    <message>
        <source>끝나지 않은 쓰기를 마무리했습니다. 드라이브에는 새 파일이 있습니다.	</source>
        <translation>끝나지 않은 쓰기를 마무리했습니다. 드라이브에는 새 파일이 있습니다.	</translation>
    </message>
    <message>
        <source>끝나지 않은 쓰기를 되돌렸습니다. 드라이브에는 이전 파일이 있습니다.	</source>
        <translation>끝나지 않은 쓰기를 되돌렸습니다. 드라이브에는 이전 파일이 있습니다.	</translation>
    </message>
    <message>
        <source>고칠 것이 없습니다. 끝나지 않은 쓰기가 없습니다.	</source>
        <translation>고칠 것이 없습니다. 끝나지 않은 쓰기가 없습니다.	</translation>
    </message>
    <message>
        <source>전광판의 문자 코드(%1)로 바꾸는 기능을 쓸 수 없습니다: %2	</source>
        <translation>전광판의 문자 코드(%1)로 바꾸는 기능을 쓸 수 없습니다: %2	</translation>
    </message>
    <message numerus="yes">
        <source>남아 있던 임시 파일 %n개를 지웠습니다.	</source>
        <translation>
            <numerusform>남아 있던 임시 파일 %n개를 지웠습니다.	</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QueueModel</name>
    <message>
        <source>대기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>변환 중 %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>완료 (%1 KB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>실패: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>중지됨</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>소스</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>출력</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>상태</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QueueWindow</name>
    <message>
        <source>대기열</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>대기열 항목</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>끌거나 Ctrl+위/아래 키로 변환 순서를 바꿉니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>파일 추가…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>파일마다 전체 그림과 지금의 보드로 대기열에 넣습니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>제거</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>선택한 항목을 대기열에서 뺍니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>시작</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>기다리는 항목을 차례로 변환합니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>중지</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>선택한 항목의 변환을 중지합니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>모두 중지</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>실행 중인 변환을 중지하고 다음 항목을 시작하지 않습니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>실패 다시 시도</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>실패하거나 중지된 항목을 다시 기다리게 합니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>완료 지우기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>완료된 항목을 대기열에서 뺍니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>폴더 열기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>선택한 항목의 출력 폴더를 엽니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>출력 폴더…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>추가한 파일을 쓸 폴더를 고릅니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>추가한 파일을 쓰는 폴더</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>동시에</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>한 번에 변환하는 항목 수입니다. 자동은 코어 수에 맞춥니다</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>자동</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>대기열에 파일 추가</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>출력 폴더</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>폴더를 열 수 없습니다: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
