; The Windows installer: a parent double-clicks it, or runs it with /S to
; install silently. The program and its sounds go into Program Files\Quintavo
; for every account of the computer, with a Start Menu shortcut and an entry
; in the installed apps; uninstalling removes every file it installed and
; keeps each family member's record in their own %APPDATA%.
;
; The installer runs as administrator, so it never starts the game: the game
; would run as that administrator and keep the record in the administrator's
; %APPDATA%. Its last page says where the game is instead.
;
; Exit codes: 0 done; 1 cancelled by the user; 2 stopped, nothing changed or
; Quintavo still installed, because Quintavo is open or a file is in use.
;
; makensis -DVERSION=... -DPROGRAM=quintavo.exe -DSOUNDS=DIR -DSOUND_LIST=FILE.nsh
;          -DICON=quintavo.ico -DPICTURE=FILE.bmp -DOUTFILE=... Quintavo.nsi
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; A file that cannot be written stops the installation: a game with some of
; its files from another version would not be whole.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define APP "Quintavo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1040 "ProductName" "${APP}"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di ${APP}"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "Gli sviluppatori di ${APP}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_WELCOMEPAGE_TEXT "Questo programma installa ${APP}, il gioco per allenare l'orecchio musicale, per tutte le persone che usano questo computer.$\r$\n$\r$\nSe ${APP} è aperto, chiudilo prima di continuare.$\r$\n$\r$\nPer continuare, premi Avanti."
!define MUI_FINISHPAGE_TITLE "${APP} è installato"
!define MUI_FINISHPAGE_TEXT "Per giocare, apri il menu Start e scegli ${APP}.$\r$\n$\r$\nOgni persona che usa questo computer con il proprio account trova ${APP} nel suo menu Start, e il suo record resta suo."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
; NSIS's own Italian words for a stopped uninstallation have a typo.
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "La disinstallazione non è finita: ${APP} resta tra le app installate."
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"
; The word under the progress bar once it is full, shared by the installer and
; the uninstaller: the Italian default speaks of an installation in both.
CompletedText "Completato"
; What a file that cannot be written says, should the game be started again
; after the check below: in plain words, with Riprova and Annulla.
LangString ^FileError_NoIgnore ${LANG_ITALIAN} "Non riesco a scrivere il file$\r$\n$\r$\n$0$\r$\n$\r$\nSe ${APP} è aperto, chiudilo, poi premi Riprova."

; Waits while the game in $INSTDIR is open, in this session or another: a
; running program's file cannot be opened for writing. The parent is asked
; to close it; with /S there is no one to ask, and the work stops at once,
; before anything is changed.
!macro WAIT_FOR_CLOSED_GAME un WORK NOTHING_DONE
Function ${un}WaitForClosedGame
    ${DoWhile} ${FileExists} "$INSTDIR\quintavo.exe"
        ClearErrors
        FileOpen $R1 "$INSTDIR\quintavo.exe" a
        ${IfNot} ${Errors}
            FileClose $R1
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${APP} è aperto.$\r$\n$\r$\nChiudi ${APP}, poi premi Riprova per ${WORK}." /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Abort "${APP} è aperto: ${NOTHING_DONE}."
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_CLOSED_GAME "" "installarlo" "non è stato installato nulla"
!insertmacro WAIT_FOR_CLOSED_GAME "un." "disinstallarlo" "non è stato tolto nulla"

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section
    Call WaitForClosedGame
    SetOutPath "$INSTDIR\suoni"
    File "${SOUNDS}\*.wav"
    ; The shortcut starts the game in the folder set last.
    SetOutPath "$INSTDIR"
    File "/oname=quintavo.exe" "${PROGRAM}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quintavo.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quintavo.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${APP}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; The size that the installed apps show, in KiB.
    ${GetSize} "$INSTDIR" "/S=0K /G=1" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Every file by name, so that nothing else in the folder is touched; the
; record lives in %APPDATA%\Quintavo and stays. The program goes first and
; the uninstaller, its shortcut and its entry last, so that an uninstallation
; stopped half way can be run again from the installed apps.
Section "Uninstall"
    Call un.WaitForClosedGame
    Delete "$INSTDIR\quintavo.exe"
    !include "${SOUND_LIST}"
    RMDir "$INSTDIR\suoni"
    ${If} ${FileExists} "$INSTDIR\quintavo.exe"
    ${OrIf} ${FileExists} "$INSTDIR\suoni\*.*"
        MessageBox MB_OK|MB_ICONEXCLAMATION "${APP} non è stato disinstallato del tutto: in $INSTDIR restano dei file che un altro programma sta usando.$\r$\n$\r$\nChiudi gli altri programmi, poi disinstalla di nuovo ${APP}." /SD IDOK
        SetErrorLevel 2
        Abort "In $INSTDIR restano dei file in uso."
    ${EndIf}
    Delete "$SMPROGRAMS\${APP}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ; The uninstaller that runs is a copy of this file in the Temp folder.
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd

; A program cannot remove its own file while it runs, so the copy of the
; uninstaller that runs from the Temp folder leaves that to the command
; interpreter: after a pause it removes the copy and its folder (an empty one
; only), and tries once more later if the copy had not yet ended, instead of
; leaving them until Windows restarts. One line of plain steps, which Wine's
; command interpreter reads as Windows' does.
Function un.RemoveOwnCopy
    ${If} "$EXEDIR" == "$INSTDIR"
        Return
    ${EndIf}
    SetOutPath "$TEMP"
    StrCpy $R1 'del /f /q "$EXEPATH" 2>nul & rd "$EXEDIR" 2>nul'
    ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c ping -n 3 127.0.0.1 >nul & $R1 & if exist "$EXEDIR\" ping -n 6 127.0.0.1 >nul & $R1' SW_HIDE
FunctionEnd

Function un.onGUIEnd
    Call un.RemoveOwnCopy
FunctionEnd

Function un.onUninstSuccess
    ${If} ${Silent}
        Call un.RemoveOwnCopy
    ${EndIf}
FunctionEnd

Function un.onUninstFailed
    ${If} ${Silent}
        Call un.RemoveOwnCopy
    ${EndIf}
FunctionEnd
