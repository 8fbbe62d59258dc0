; The Windows installer: Vantrel.exe, VantrelConsole.exe and the station kit in
; Program Files, a Start-menu entry, an optional start with Windows, the
; station set up by --init-station when a name is given, and an uninstaller
; that never touches the station's own files under C:\Vantrel.
;   makensis -DVERSION=0.1.0 -DPROGRAMS=<build folder> -DKIT=<station kit> -DOUTFILE=<setup.exe> [-DX86] vantrel.nsi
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

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
Page custom StationPage StationPageLeave
!insertmacro MUI_PAGE_INSTFILES
; What is still to do once the files are in place.
!define MUI_FINISHPAGE_TITLE "Vantrel is installed"
!define MUI_FINISHPAGE_TEXT "Still to edit before the first night, in C:\Vantrel:$\r$\n\
  - Vantrel.ini: the upload server (FtpHost)$\r$\n\
  - login.cfg: the FTP host, user and password for ncftpput$\r$\n\
  - Script_<station>.txt: the ftp script's user and password$\r$\n\
  - Log_copy.bat and exit.bat, when MetRec's log is elsewhere$\r$\n$\r$\n\
Then check the upload settings from a console: VantrelConsole.exe --check-upload$\r$\n\
(it connects to the server with login.cfg's account and says what works),$\r$\n\
and start Vantrel from the Start menu."
!define MUI_FINISHPAGE_SHOWREADME "C:\Vantrel"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open C:\Vantrel"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Vantrel (required)" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\Vantrel.exe"
  File "${PROGRAMS}\VantrelConsole.exe"
  SetOutPath "$INSTDIR\station"
  File "${KIT}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Vantrel"
  CreateShortCut "$SMPROGRAMS\Vantrel\Vantrel.lnk" "$INSTDIR\Vantrel.exe"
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
  ${NSD_CreateLabel} 0 0 100% 24u "Station name (letters, digits, _ and -), e.g. HUBU1. An existing station's files are never overwritten."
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
      MessageBox MB_OK|MB_ICONSTOP "The station name cannot hold '$R3': use letters, digits, _ and - (it stands in file names and in the upload script)."
      Abort
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${EndWhile}
FunctionEnd

Function un.onInit
  !insertmacro ForAllUsers
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\Vantrel.exe"
  Delete "$INSTDIR\VantrelConsole.exe"
  RMDir /r "$INSTDIR\station"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMSTARTUP\Vantrel.lnk"
  RMDir /r "$SMPROGRAMS\Vantrel"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; C:\Vantrel holds the station's own files: they stay.
SectionEnd
