; The Windows installer: Vantrel.exe, VantrelConsole.exe, the station kit and
; the operator's guide in Program Files, Start-menu entries, an optional start
; with Windows, the station set up by --init-station when a name is given, and
; an uninstaller that never touches the station's own files under C:\Vantrel.
; A running Vantrel is closed first, as its operator would close it.
;   makensis -DVERSION=0.1.0 -DPROGRAMS=<build folder> -DKIT=<station kit> -DGUIDE=<the guide, as Notepad reads it>
;            -DOUTFILE=<setup.exe> [-DX86] vantrel.nsi
; -DX86: the 32-bit programs, in a 32-bit installer (Program Files (x86) on 64-bit Windows).
; Silent: setup.exe /S [/STATION=NAME] [/STARTUP]
Unicode true
!ifdef X86
Target x86-unicode
!else
Target amd64-unicode
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"
!include "TextFunc.nsh"

Name "Vantrel ${VERSION}"
OutFile "${OUTFILE}"
!ifdef X86
InstallDir "$PROGRAMFILES\Vantrel"
!else
InstallDir "$PROGRAMFILES64\Vantrel"
!endif
RequestExecutionLevel admin
SetCompressor /SOLID lzma

; The entry of Apps & Features (Programs and Features).
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"

Var Station
Var StationField
Var StationSetUp
Var FinishText
Var WasRunning
Var SetUpBefore

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
Page custom StationPage StationPageLeave
!insertmacro MUI_PAGE_INSTFILES
; What is still to do once the files are in place: short, and the guide tells the rest.
!define MUI_FINISHPAGE_TITLE "Vantrel is installed"
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Operator guide.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the operator's guide"
!define MUI_PAGE_CUSTOMFUNCTION_PRE FinishPagePre
!insertmacro MUI_PAGE_FINISH
; The station's own files stay, and the operator is told what they hold.
; The page shows four lines: the folder begins one, as the text would wrap it after "C:".
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Vantrel's programs and Start-menu entries are removed. The station's own files stay in$\r$\nC:\Vantrel; login.cfg and Script_NAME.txt there hold the upload password in the clear:$\r$\ndelete that folder yourself if no station is to run on this PC."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Vantrel (required)" SectionProgram
  SectionIn RO
  Call CloseRunningVantrel
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\Vantrel.exe"
  File "${PROGRAMS}\VantrelConsole.exe"
  ; --init-station puts it into C:\Vantrel, where the upload script runs "sleep 10".
  File "${PROGRAMS}\sleep.exe"
  File "/oname=Operator guide.txt" "${GUIDE}"
  File "/oname=Set up the station.bat" "${__FILEDIR__}\set-up-station.bat"
  SetOutPath "$INSTDIR\station"
  File "${KIT}\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Vantrel"
  CreateShortCut "$SMPROGRAMS\Vantrel\Vantrel.lnk" "$INSTDIR\Vantrel.exe"
  ; A console that shows what the check says until a key is pressed.
  CreateShortCut "$SMPROGRAMS\Vantrel\Check the upload settings.lnk" "$SYSDIR\cmd.exe" \
    '/c ""$INSTDIR\VantrelConsole.exe" --check-upload & pause"' "$INSTDIR\VantrelConsole.exe"
  CreateShortCut "$SMPROGRAMS\Vantrel\Set up the station.lnk" "$INSTDIR\Set up the station.bat" \
    "" "$INSTDIR\VantrelConsole.exe"
  ; C:\Vantrel is made by --init-station, which keeps it to the account that
  ; sets the station up; an update renews the station's sleep.exe.
  ${If} ${FileExists} "C:\Vantrel\sleep.exe"
    SetOutPath "C:\Vantrel"
    File "${PROGRAMS}\sleep.exe"
    SetOutPath "$INSTDIR"
  ${EndIf}
  CreateShortCut "$SMPROGRAMS\Vantrel\Station folder.lnk" "C:\Vantrel"
  CreateShortCut "$SMPROGRAMS\Vantrel\Operator guide.lnk" "$INSTDIR\Operator guide.txt"
  CreateShortCut "$SMPROGRAMS\Vantrel\Uninstall Vantrel.lnk" "$INSTDIR\Uninstall.exe"
  ${If} $Station != ""
    ; Never overwrites a file of an existing station; refuses another station's drive.
    ExecWait '"$INSTDIR\VantrelConsole.exe" --init-station "$Station"' $0
    StrCpy $StationSetUp $0
    ${If} $0 != 0
      DetailPrint "Vantrel --init-station $Station ended with $0: the station was not set up"
      MessageBox MB_OK|MB_ICONEXCLAMATION "The station $Station was not set up (Vantrel --init-station ended with $0): C:\Vantrel may belong to another station. Run VantrelConsole.exe --init-station $Station from a console to see why." /SD IDOK
    ${EndIf}
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vantrel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vantrel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Vantrel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Start with Windows" SectionStartup
  CreateShortCut "$SMSTARTUP\Vantrel.lnk" "$INSTDIR\Vantrel.exe"
SectionEnd

; A station that ran before the update runs again, as the signed-in user (the
; shell's account), not with the installer's administrator rights.
Section "-Start again"
  ${If} $WasRunning == 1
    DetailPrint "Starting Vantrel again"
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\Vantrel.exe"'
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "Vantrel.exe (the station's window), VantrelConsole.exe (for a console: checking the upload settings, setting up a station), the station kit, the operator's guide and the Start-menu entries."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionStartup} "Starts the station's window when a user logs on to Windows, so that an unattended PC publishes after every restart."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Closes every running Vantrel as its operator would (the window's close: its
; exit script runs once), the stations with a window first, then the
; headless ones, and waits for each process to end (a minute at most), so
; that its files can be replaced and the one-station lock is free again.
!macro CloseRunningVantrel un
Function ${un}CloseRunningVantrel
  StrCpy $WasRunning 0
  ${Do}
    FindWindow $R0 "VantrelStationWindow"
    ${If} $R0 == 0
      FindWindow $R0 "VantrelSessionEnd"
    ${Else}
      StrCpy $WasRunning 1
    ${EndIf}
    ${If} $R0 == 0
      ${Break}
    ${EndIf}
    DetailPrint "Closing the running Vantrel, as its operator would: its exit script runs once"
    System::Call 'user32::GetWindowThreadProcessId(p R0, *i 0 r1)'
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'
    SendMessage $R0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
    ${If} $2 != 0
      System::Call 'kernel32::WaitForSingleObject(p r2, i 60000) i .r3'
      System::Call 'kernel32::CloseHandle(p r2)'
    ${Else}
      Sleep 1000
      StrCpy $3 0
    ${EndIf}
    ${If} $3 != 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vantrel is still running and did not close within a minute. Close it, then choose Retry." /SD IDCANCEL IDRETRY +2
      Abort "Vantrel is still running: close it, then run this again."
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro CloseRunningVantrel ""
!insertmacro CloseRunningVantrel "un."

Function FinishPagePre
  ${If} $Station == ""
  ${AndIf} $SetUpBefore != ""
    StrCpy $FinishText "Vantrel is updated. The station $SetUpBefore in C:\Vantrel keeps its settings and its upload account; start Vantrel (Start menu: Vantrel) if it does not start by itself.$\r$\n$\r$\nThe operator's guide tells each step."
  ${ElseIf} $Station == ""
  ${OrIf} $StationSetUp != 0
    StrCpy $FinishText "Next: Start menu, Vantrel > Set up the station. Then enter the upload account in C:\Vantrel, check it (Vantrel > Check the upload settings) and start Vantrel.$\r$\n$\r$\nThe operator's guide tells each step."
  ${Else}
    StrCpy $FinishText "Next, enter the upload server (FtpHost in C:\Vantrel\Vantrel.ini) and the upload account (login.cfg and Script_$Station.txt) in C:\Vantrel (Start menu: Vantrel > Station folder), check them with Vantrel > Check the upload settings, and start Vantrel.$\r$\n$\r$\nThe operator's guide tells each step."
  ${EndIf}
FunctionEnd

; An install for every user of the PC: its shortcuts are every user's, and so
; is its Apps & Features entry (in the registry view of its own programs).
!macro ForAllUsers
  SetShellVarContext all
  !ifndef X86
    SetRegView 64
  !endif
!macroend

Function .onInit
  !insertmacro ForAllUsers
  StrCpy $StationSetUp 0
  ; An update keeps what the PC had: the station set up in C:\Vantrel (named
  ; on the station page) and the start with Windows, ticked when its link is there.
  StrCpy $SetUpBefore ""
  ${If} ${FileExists} "C:\Vantrel\Vantrel_init.txt"
    FileOpen $R2 "C:\Vantrel\Vantrel_init.txt" r
    FileRead $R2 $SetUpBefore
    FileClose $R2
    ${TrimNewLines} "$SetUpBefore" $SetUpBefore
  ${EndIf}
  ${If} ${FileExists} "$SMSTARTUP\Vantrel.lnk"
    SectionSetFlags ${SectionStartup} ${SF_SELECTED}
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/STATION=" $Station
  ClearErrors
  ${GetOptions} $R0 "/STARTUP" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionStartup} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function StationPage
  !insertmacro MUI_HEADER_TEXT "Station" "The station's name sets up C:\Vantrel (leave it empty to do it later)."
  nsDialogs::Create 1018
  Pop $0
  ${If} $SetUpBefore != ""
    ${NSD_CreateLabel} 0 0 100% 24u "C:\Vantrel already holds the station $SetUpBefore, which this update keeps as it is: leave the name empty."
  ${Else}
    ${NSD_CreateLabel} 0 0 100% 24u "Station name (letters, digits, _ and -), e.g. HUBU1. An existing station's files are never overwritten."
  ${EndIf}
  Pop $0
  ${NSD_CreateText} 0 30u 50% 12u "$Station"
  Pop $StationField
  nsDialogs::Show
FunctionEnd

; The name stands in file names and in the upload script: letters, digits,
; _ and -, at most 64 of them. A name that cannot is refused on the page.
Function StationPageLeave
  ${NSD_GetText} $StationField $Station
  StrLen $R1 $Station
  ${If} $R1 > 64
    MessageBox MB_OK|MB_ICONSTOP "The station name is longer than 64 characters."
    Abort
  ${EndIf}
  StrCpy $R2 0
  ${While} $R2 < $R1
    StrCpy $R3 $Station 1 $R2
    StrCpy $R4 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"
    StrCpy $R5 0
    StrCpy $R6 0
    ${While} $R5 < 64
      StrCpy $R7 $R4 1 $R5
      ${If} $R7 S== $R3
        StrCpy $R6 1
        ${Break}
      ${EndIf}
      IntOp $R5 $R5 + 1
    ${EndWhile}
    ${If} $R6 == 0
      ${If} $R3 == " "
        StrCpy $R3 "a space"
      ${Else}
        StrCpy $R3 "'$R3'"
      ${EndIf}
      MessageBox MB_OK|MB_ICONSTOP "The station name cannot hold $R3: use letters, digits, _ and - (it stands in file names and in the upload script)."
      Abort
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${EndWhile}
FunctionEnd

Function un.onInit
  !insertmacro ForAllUsers
FunctionEnd

Section "Uninstall"
  Call un.CloseRunningVantrel
  Delete "$INSTDIR\Vantrel.exe"
  Delete "$INSTDIR\VantrelConsole.exe"
  Delete "$INSTDIR\sleep.exe"
  Delete "$INSTDIR\Operator guide.txt"
  Delete "$INSTDIR\Set up the station.bat"
  RMDir /r "$INSTDIR\station"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMSTARTUP\Vantrel.lnk"
  RMDir /r "$SMPROGRAMS\Vantrel"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; C:\Vantrel holds the station's own files: they stay.
SectionEnd
