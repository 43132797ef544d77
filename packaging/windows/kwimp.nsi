; The Windows installer. By default it installs for the current user, without administrator
; rights: the program under the user's local programs folder, a Start-menu entry and an uninstall
; entry of that user. "All users" asks for rights and installs into Program Files with entries
; for every user. It writes no user's data: the program lays out the supplied library from its
; folder (library\) on each user's first start.
;
; Command line: /S silent, /ALLUSERS or /CURRENTUSER the choice (default: the choice of an earlier
; installation, else the current user), /D=FOLDER the folder (last, as NSIS wants it).
; Exit codes: 0 installed; 1 cancelled; 2 Kwimp did not end or one of the files stayed in use
; (nothing was changed), or a file could not be written (a full disk: the installation is left
; incomplete, and a new run completes it).
;
; makensis -DDIST=dist/windows -DFILES=files.nsh -DIDENTITY=installer_identity.nsh \
;   -DOUTFILE=Kwimp-2.0-setup.exe kwimp.nsi                       (scripts/windows-dist does this)
; FILES lists the files of DIST (InstallFiles, RemoveFiles, ForEachInstalledFile); IDENTITY, from
; the build, defines VERSION, VERSION4, PUBLISHER and ICON.

; A 64-bit installer, as the program is: it runs where the program runs, a 64-bit-only Wine too.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2,System"
; A file that cannot be written stops the installation; it is never skipped in silence.
AllowSkipFiles off

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "StrFunc.nsh"
!include "nsDialogs.nsh"
!include "MUI2.nsh"
!include "${FILES}"
!include "${IDENTITY}"

Name "Kwimp"
OutFile "${OUTFILE}"
BrandingText "Kwimp ${VERSION}"
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey "ProductName" "Kwimp"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Kwimp installer"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kwimp"
; Between an elevated copy and the copy that started it: the user ticked "Run Kwimp", which the
; first copy does, so Kwimp runs as the user and not as the administrator who gave the rights.
!define EXIT_RUN_KWIMP 75
; How long a silent run waits for a running Kwimp to close: saving and closing take a moment.
!define CLOSE_WAIT_TICKS 60  ; of 250 ms
; How long the uninstaller waits for Kwimp.exe /UNHOOK, which writes two settings files.
!define UNHOOK_WAIT_MS 20000

Var AllUsers        ; 1: for all users
Var ChoiceGiven     ; 1: /ALLUSERS or /CURRENTUSER named it
Var FolderGiven     ; 1: /D named the folder
Var Elevated        ; 1: this copy was started with rights by another copy
Var RadioMe
Var RadioAll

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Page custom ChoicePage ChoicePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run Kwimp"
!define MUI_FINISHPAGE_RUN_FUNCTION RunKwimp
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

${StrRep}
${UnStrRep}

; ---- What the installer and the uninstaller share (un. is the uninstaller's prefix) ----

; For ForEachInstalledFile: $R0 becomes 0 and $R1 names FILE when FILE cannot be written.
!macro CheckWritable UN FILE
  ${If} $R0 == 1
    Push "${FILE}"
    Call ${UN}Writable
    ${If} $0 == 0
      StrCpy $R0 0
      StrCpy $R1 "${FILE}"
    ${EndIf}
  ${EndIf}
!macroend

!macro Shared UN
; Runs this program again with administrator rights and PARAMETERS, waits for it and returns its
; exit code in $0, or "" when it did not start (the user said no).
Function ${UN}RunElevated
  Exch $0
  Push $1
  Push $2
  System::Call '*(&i112)p.r1'
  System::Call '*$1(i 112, i 0x40, p $HWNDPARENT, t "runas", t "$EXEPATH", t r0, t "", i ${SW_SHOWNORMAL})'
  System::Call 'shell32::ShellExecuteExW(pr1)i.r2'
  StrCpy $0 ""
  ${If} $2 <> 0
    ${IfNot} ${Silent}
      HideWindow
    ${EndIf}
    System::Call '*$1(i, i, p, p, p, p, p, p, p, p, p, p, p, p, p.r2)'
    System::Call 'kernel32::WaitForSingleObject(pr2, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(pr2, *i.r0)'
    System::Call 'kernel32::CloseHandle(pr2)'
  ${EndIf}
  System::Free $1
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; 1 in $0 when this process has administrator rights.
Function ${UN}HasRights
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd

; The folders ($SMPROGRAMS) and the registry root (SHCTX) of the choice in $AllUsers.
Function ${UN}ApplyChoice
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; The name a running Kwimp.exe of $INSTDIR marks itself with (its running mark): "Kwimp " and the
; program's full long path in upper case, with slashes for backslashes.
Function ${UN}RunningName
  Push $1
  Push $2
  StrCpy $0 "$INSTDIR\Kwimp.exe"
  System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w.r1, p 0)i.r2'
  ${If} $2 > 0
  ${AndIf} $2 < ${NSIS_MAX_STRLEN}
    StrCpy $0 $1
  ${EndIf}
  System::Call 'kernel32::GetLongPathNameW(w r0, w.r1, i ${NSIS_MAX_STRLEN})i.r2'
  ${If} $2 > 0
  ${AndIf} $2 < ${NSIS_MAX_STRLEN}
    StrCpy $0 $1
  ${EndIf}
  System::Call 'user32::CharUpperW(w r0 r0)'
  !if "${UN}" == ""
    ${StrRep} $0 $0 "\" "/"
  !else
    ${UnStrRep} $0 $0 "\" "/"
  !endif
  StrCpy $0 "Kwimp $0"
  Pop $2
  Pop $1
FunctionEnd

; 1 in $0 while a Kwimp of $INSTDIR runs in any session; $1 holds its running name.
Function ${UN}KwimpRuns
  Push $2
  Push $3
  StrCpy $3 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\$1")p.r2 ?e'
  Pop $0  ; the error
  ${If} $2 <> 0
    System::Call 'kernel32::CloseHandle(pr2)'
    StrCpy $3 1
  ${ElseIf} $0 = 5  ; another user's: not ours to open, but there
    StrCpy $3 1
  ${EndIf}
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Local\$1")p.r2'
  ${If} $2 <> 0
    System::Call 'kernel32::CloseHandle(pr2)'
    StrCpy $3 1
  ${EndIf}
  StrCpy $0 $3
  Pop $3
  Pop $2
FunctionEnd

; Ends a running Kwimp of $INSTDIR before anything is changed: interactive, the user is asked to
; close it; silent, it is asked to close the normal way (placement saved, files closed) and
; waited for. 1 in $0 when it has ended or was not running.
Function ${UN}EndRunningKwimp
  Push $1
  Push $2
  Push $3
  Push $4
  Call ${UN}RunningName
  StrCpy $1 $0
  System::Call 'user32::RegisterWindowMessageW(w "KwimpCloseRequest")i.r3'
  StrCpy $4 0
  ${Do}
    Call ${UN}KwimpRuns
    ${IfThen} $0 == 0 ${|} ${Break} ${|}
    ${If} ${Silent}
      ${If} $4 >= ${CLOSE_WAIT_TICKS}
        StrCpy $0 0
        ${Break}
      ${EndIf}
      ; Asked again every two seconds: the window that takes the request comes with the
      ; palette, after a start-up that may still run.
      IntOp $2 $4 % 8
      ${If} $2 == 0
        FindWindow $2 "KwimpSessionEnd" $1
        ${If} $2 <> 0
          System::Call 'user32::PostMessageW(p r2, i r3, p 0, p 0)'
        ${EndIf}
      ${EndIf}
    ${ElseIf} $4 == 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Kwimp is running from $INSTDIR.$\r$\n$\r$\nClose Kwimp (its Exit button), then choose Retry." IDRETRY retry
      StrCpy $0 0
      ${Break}
    retry:
    ${EndIf}
    Sleep 250
    ; After a Retry Kwimp has two seconds to end before the user is asked again.
    IntOp $4 $4 + 1
    ${If} $4 >= 8
    ${AndIfNot} ${Silent}
      StrCpy $4 0
    ${EndIf}
  ${Loop}
  ${If} $0 == 0
    Call ${UN}KwimpRuns
    IntOp $0 1 - $0
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; 1 in $0 when FILE (on the stack) is absent or can be written, else 0.
Function ${UN}Writable
  Exch $1
  Push $2
  StrCpy $0 1
  ${If} ${FileExists} $1
    ClearErrors
    FileOpen $2 $1 a
    ${If} ${Errors}
      StrCpy $0 0
    ${Else}
      FileClose $2
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
FunctionEnd

; Kwimp ended, and no file of the installation held by another program (kwimp-cli, a Kwimp too
; old to mark itself, a program with the supplied library open): else the user is told
; (interactive) and the run ends with exit code 2, before anything is changed.
Function ${UN}MakeWayForFiles
  Push $R0
  Push $R1
  Push $R2
  Call ${UN}EndRunningKwimp
  ${If} $0 == 0
    StrCpy $R1 "Kwimp is still running from $INSTDIR."
  ${Else}
    StrCpy $R2 0
    ${Do}
      StrCpy $R0 1
      !insertmacro ForEachInstalledFile CheckWritable "${UN}"
      ${IfThen} $R0 == 1 ${|} ${Break} ${|}
      ${If} ${Silent}
        ; A program that has just ended lets go of its files a moment later.
        IntOp $R2 $R2 + 1
        ${If} $R2 > 8
          StrCpy $R1 "$R1 is in use."
          ${Break}
        ${EndIf}
        Sleep 250
        ${Continue}
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R1 is in use by a program that still runs (Kwimp, kwimp-cli or another).$\r$\n$\r$\nEnd that program, then choose Retry." IDRETRY again
      StrCpy $R1 "$R1 is in use."
      ${Break}
    again:
    ${Loop}
    StrCpy $0 $R0
  ${EndIf}
  ${If} $0 == 0
    DetailPrint "$R1 Nothing was changed."
    SetErrorLevel 2
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "$R1$\r$\n$\r$\nNothing was changed."
    ${EndIf}
    Quit
  ${EndIf}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro Shared ""
!insertmacro Shared "un."

; ---- The installer ----

Function .onInit
  ; Without InstallDir, $INSTDIR holds a folder here only when /D named it.
  ${IfThen} $INSTDIR != "" ${|} StrCpy $FolderGiven 1 ${|}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ELEVATED" $R1
  ${IfNotThen} ${Errors} ${|} StrCpy $Elevated 1 ${|}
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    StrCpy $ChoiceGiven 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CURRENTUSER" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
    StrCpy $ChoiceGiven 1
  ${EndIf}
  ; An upgrade keeps the earlier installation's choice; earlier installers installed for all
  ; users only, and named no InstallLocation.
  ${If} $ChoiceGiven != 1
    ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "UninstallString"
    ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "UninstallString"
    ${If} $R1 == ""
    ${AndIf} $R2 != ""
      StrCpy $AllUsers 1
    ${EndIf}
  ${EndIf}
  ; Silent, or chosen on the command line: the rights are asked for now, not on the choice page.
  ${If} $AllUsers == 1
    ${If} $ChoiceGiven == 1
    ${OrIf} ${Silent}
      Call AskForRightsIfNeeded
    ${EndIf}
  ${EndIf}
  Call ApplyChoice
  Call DefaultFolder
FunctionEnd

; For all users without rights: the rest is done by a copy with rights, whose exit code is ours.
Function AskForRightsIfNeeded
  Call HasRights
  ${IfThen} $0 == 1 ${|} Return ${|}
  ${If} $Elevated == 1
    ; Given rights, and still none: another try would ask again and again.
    MessageBox MB_OK|MB_ICONSTOP "Installing for all users needs administrator rights." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${GetParameters} $R0
  ; The command line as NSIS leaves it lacks /D=, which must come last.
  ${If} $FolderGiven == 1
    StrCpy $R0 "$R0 /D=$INSTDIR"
  ${EndIf}
  Push "/ELEVATED /ALLUSERS $R0"
  Call RunElevated
  Pop $0
  ${If} $0 == ""
    ; The user did not give the rights: interactive, the choice is asked again.
    ${IfNot} ${Silent}
    ${AndIf} $ChoiceGiven != 1
      Abort
    ${EndIf}
    SetErrorLevel 1
    Quit
  ${EndIf}
  ${If} $0 == ${EXIT_RUN_KWIMP}
    ReadRegStr $R9 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    Exec '"$R9\Kwimp.exe"'
    StrCpy $0 0
  ${EndIf}
  SetErrorLevel $0
  Quit
FunctionEnd

Function DefaultFolder
  ${IfThen} $FolderGiven == 1 ${|} Return ${|}
  ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "Software\Kwimp" "InstallDir"
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $AllUsers == 1
      StrCpy $INSTDIR "$PROGRAMFILES64\Kwimp"
    ${Else}
      ; The user's own programs folder (FOLDERID_UserProgramFiles).
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Kwimp"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ChoicePage
  ${If} $ChoiceGiven == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for whom Kwimp is installed."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "Kwimp can be installed for you alone or for everyone who uses this computer."
  Pop $0
  ${NSD_CreateRadioButton} 10u 32u 100% 12u "&Only for me (no administrator rights needed)"
  Pop $RadioMe
  ${NSD_CreateRadioButton} 10u 50u 100% 12u "For &all users of this computer (asks for administrator rights)"
  Pop $RadioAll
  ${If} $AllUsers == 1
    ${NSD_Check} $RadioAll
  ${Else}
    ${NSD_Check} $RadioMe
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ChoicePageLeave
  ${NSD_GetState} $RadioAll $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
    Call AskForRightsIfNeeded
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ApplyChoice
  Call DefaultFolder
FunctionEnd

Function RunKwimp
  ${If} $Elevated == 1
    SetErrorLevel ${EXIT_RUN_KWIMP}
  ${Else}
    Exec '"$INSTDIR\Kwimp.exe"'
  ${EndIf}
FunctionEnd

Section "Kwimp"
  Call MakeWayForFiles
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Kwimp"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kwimp.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Earlier installers kept the folder here too; the uninstall entry holds it now.
  DeleteRegValue SHCTX "Software\Kwimp" "InstallDir"
  DeleteRegKey /ifempty SHCTX "Software\Kwimp"

  ; Without a data directory named, the program finds each user's own.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Kwimp.lnk" "$INSTDIR\Kwimp.exe" "" "$INSTDIR\Kwimp.exe" 0
SectionEnd

; ---- The uninstaller ----

Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ELEVATED" $R1
  ${IfNotThen} ${Errors} ${|} StrCpy $Elevated 1 ${|}
  ; The installation's own entry says for whom it was made.
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 == $INSTDIR
    StrCpy $AllUsers 1
  ${EndIf}
  ${If} $AllUsers == 1
    Call un.HasRights
    ${If} $0 != 1
      ${If} $Elevated == 1
        MessageBox MB_OK|MB_ICONSTOP "Removing Kwimp for all users needs administrator rights." /SD IDOK
        SetErrorLevel 2
        Quit
      ${EndIf}
      ; This copy runs from the temporary folder on behalf of $INSTDIR (_?=, which the command
      ; line as NSIS leaves it lacks): the copy with rights too.
      Push "/ELEVATED $R0 _?=$INSTDIR"
      Call un.RunElevated
      Pop $0
      ${IfThen} $0 == "" ${|} StrCpy $0 1 ${|}
      SetErrorLevel $0
      Quit
    ${EndIf}
  ${EndIf}
  Call un.ApplyChoice
FunctionEnd

; Runs "$INSTDIR\Kwimp.exe" /UNHOOK, which removes the IDE menu entries the program wrote, and
; waits for it, UNHOOK_WAIT_MS at the most: its exit code in $0, or "" when it did not start or
; did not end (it is then closed the normal way with the rest).
Function un.Unhook
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $0 ""
  System::Call '*(&i104)p.r1'  ; STARTUPINFOW
  System::Call '*$1(i 104)'
  System::Call '*(&i24)p.r2'   ; PROCESS_INFORMATION
  System::Call 'kernel32::CreateProcessW(p 0, w `"$INSTDIR\Kwimp.exe" /UNHOOK`, p 0, p 0, i 0, i 0, p 0, p 0, p r1, p r2)i.r3'
  ${If} $3 <> 0
    System::Call '*$2(p.r4, p.r5)'
    System::Call 'kernel32::WaitForSingleObject(p r4, i ${UNHOOK_WAIT_MS})i.r3'
    ${If} $3 = 0
      System::Call 'kernel32::GetExitCodeProcess(p r4, *i.r0)'
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r4)'
    System::Call 'kernel32::CloseHandle(p r5)'
  ${EndIf}
  System::Free $1
  System::Free $2
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

Section "Uninstall"
  Call un.MakeWayForFiles
  ; The IDE menu entries are the program's own to remove: it knows what it wrote.
  Call un.Unhook
  ${If} $0 != 0
    DetailPrint "Kwimp's entries in the Clarion IDE's menu could not be removed."
    MessageBox MB_OK|MB_ICONEXCLAMATION "Kwimp could not remove its entries from the Clarion IDE's user menu (CLARION4.INI, CW20.INI). Remove them in the IDE's menu settings." /SD IDOK
    SetErrorLevel 2
    ; A program that did not end is asked to, before its files go.
    Call un.MakeWayForFiles
  ${EndIf}
  ; Only the files the installer put there go, one by one, so that a folder chosen among other
  ; files never loses any of them; the users' data directories and kwimp.ini stay.
  !insertmacro RemoveFiles
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kwimp.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
