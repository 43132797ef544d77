; The Windows installer: the program into Program Files, a Start-menu entry, the supplied library
; as the installing user's data directory when there is none yet, and an uninstaller that
; leaves that data directory and kwimp.ini alone.
; makensis -DDIST=dist/windows -DVERSION=2.0 -DOUTFILE=Kwimp-2.0-setup.exe kwimp.nsi
; A 64-bit installer, as the program is: it runs where the program runs, a 64-bit-only Wine too.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "LogicLib.nsh"

Name "Kwimp"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kwimp"
InstallDirRegKey HKLM "Software\Kwimp" "InstallDir"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Kwimp"
VIAddVersionKey "FileDescription" "Kwimp installer"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Kwimp developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kwimp"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Kwimp"
  SetOutPath "$INSTDIR"
  File /r "${DIST}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "Software\Kwimp" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kwimp"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kwimp.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The data directory is the user's own; an existing one, with the user's macros, is kept.
  SetShellVarContext current
  ${IfNot} ${FileExists} "$APPDATA\Kwimp\macro2.TPS"
    CreateDirectory "$APPDATA\Kwimp"
    CopyFiles /SILENT "$INSTDIR\library\*.*" "$APPDATA\Kwimp"
  ${EndIf}
  SetOutPath "$APPDATA\Kwimp"
  CreateShortcut "$SMPROGRAMS\Kwimp.lnk" "$INSTDIR\Kwimp.exe" '"$APPDATA\Kwimp"'
SectionEnd

; Only the files the installer put there go, one by one, so that an installation folder chosen
; among other files never loses any of them.
!macro RemoveInstalled
  Delete "$INSTDIR\Kwimp.exe"
  Delete "$INSTDIR\kwimp-cli.exe"
  Delete "$INSTDIR\Qt6Core.dll"
  Delete "$INSTDIR\Qt6Gui.dll"
  Delete "$INSTDIR\Qt6Widgets.dll"
  Delete "$INSTDIR\libstdc++-6.dll"
  Delete "$INSTDIR\libgcc_s_seh-1.dll"
  Delete "$INSTDIR\libwinpthread-1.dll"
  Delete "$INSTDIR\platforms\qwindows.dll"
  RMDir "$INSTDIR\platforms"
  Delete "$INSTDIR\styles\qwindowsvistastyle.dll"
  RMDir "$INSTDIR\styles"
  Delete "$INSTDIR\resources\kwimp.wav"
  Delete "$INSTDIR\resources\keycodes.clw"
  RMDir "$INSTDIR\resources"
  Delete "$INSTDIR\library\kind.tps"
  Delete "$INSTDIR\library\macro2.TPS"
  Delete "$INSTDIR\library\MACROKIND.TPS"
  Delete "$INSTDIR\library\KEYSTROKE.TPS"
  RMDir "$INSTDIR\library"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
!macroend

Section "Uninstall"
  !insertmacro RemoveInstalled
  SetShellVarContext current
  Delete "$SMPROGRAMS\Kwimp.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Kwimp"
SectionEnd
