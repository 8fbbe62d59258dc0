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

Var Station
Var StationField

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
Page custom StationPage StationPageLeave
!insertmacro MUI_PAGE_INSTFILES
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
    ${If} $0 != 0
      DetailPrint "Vantrel --init-station $Station ended with $0: the station was not set up"
    ${EndIf}
  ${EndIf}
SectionEnd

Section /o "Start with Windows" SectionStartup
  CreateShortCut "$SMSTARTUP\Vantrel.lnk" "$INSTDIR\Vantrel.exe"
SectionEnd

Function .onInit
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

Function StationPageLeave
  ${NSD_GetText} $StationField $Station
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\Vantrel.exe"
  Delete "$INSTDIR\VantrelConsole.exe"
  RMDir /r "$INSTDIR\station"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMSTARTUP\Vantrel.lnk"
  RMDir /r "$SMPROGRAMS\Vantrel"
  ; C:\Vantrel holds the station's own files: they stay.
SectionEnd
