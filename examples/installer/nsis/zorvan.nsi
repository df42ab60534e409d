; zorvan-setup.exe: installs the Zorvan client with tavik and sets it up.
;
;   makensis -DPAYLOAD=DIR -DVERSION=1.2.3.4 [-DARCH=amd64] [-DOUTFILE=PATH] zorvan.nsi
;
; PAYLOAD holds the files that are installed: Zorvan.exe, Zorvan.xml, tavik.xml,
; tavik.exe and tavikcli.exe, and installfolder.dll, which the setup only
; extracts to its own temporary folder to check and make the installation
; folder. ARCH amd64 makes a 64-bit setup for 64-bit programs; the default is
; the 32-bit setup that installs the 32-bit programs.
;
; Interactive, the setup asks for the folder, installs, and on a first
; installation then runs tavik.exe there and waits for its window to close; a
; later one (a reinstallation or an upgrade) keeps the settings, shows no
; window and says how to change them with tavikcli set. Silent (/S) it runs
; tavikcli with the values of its command line instead: apply on a first
; installation, and on a later one set, only when values are given, which
; changes those values alone: a reinstallation or an upgrade without values
; keeps the settings. A Zorvan.xml already there is never overwritten, and
; the uninstaller leaves it: it is the user's.
;
;   zorvan-setup.exe /S [/NICK=NICK] [/IP=ADDRESS] [/FOLDER=PATH] [/SHARE=0|1]
;                       [/LANGUAGE=ru|en] [/LOG=FILE] [/D=INSTALLATION FOLDER]
;
; A value left out, or empty, is what apply takes by default on a first
; installation, and is left as it is on a later one. Quote a value with
; spaces as /NICK="..."; /D= comes last and is never quoted (NSIS's rule).
; A value with a double quote is refused before anything is installed (exit
; code 2); backslashes before the closing quote are doubled on the way to apply.
; Without /D= the setup installs where the installation it finds in the
; registry is, else where an uninstallation left the settings, else into
; Program Files. While Zorvan is installed, a /D= other than its folder
; (compared without case and final backslash) is refused (exit code 2)
; before anything changes: uninstall first to move it. The installation
; folder is the setup's only when it made it,
; with its rights from the first instant (SYSTEM and administrators may change
; it, users only read and run it, nothing inherited), or when it is an earlier
; installation that only administrators can change; any other folder, a
; network path or a drive's root is refused untouched (exit code 2). An older
; version over a newer one is refused (2) with nothing changed.
; Exit codes: 0 installed and set up; 1, 2, 3 as tavikcli apply (Zorvan.xml
; cannot be loaded; a value refused, /SHARE or /LANGUAGE included; Zorvan.xml
; could not be written), the files installed and Zorvan.xml left as it was;
; 2 also for a refused folder, a /D= other than the installed folder, a
; refused downgrade and a /LOG= file that cannot be written; 4 the files could
; not be installed, tavikcli.exe could not be started, or the folder of /D=
; cannot be used. Silent, every step and apply's own words go into the log
; (UTF-16): /LOG=, else zorvan-setup.log in the installation folder once the
; setup has made or accepted it, which users may read and only administrators
; may change.

!ifndef PAYLOAD
  !error "define PAYLOAD, the folder of the files to install"
!endif
!ifndef VERSION
  !error "define VERSION, as 1.2.3.4"
!endif
!ifndef OUTFILE
  !define OUTFILE "zorvan-setup.exe"
!endif

!if "${ARCH}" == "amd64"
  Target amd64-unicode
  !define PROGRAMS "$PROGRAMFILES64"
!else
  Unicode true
  !define PROGRAMS "$PROGRAMFILES"
!endif

!include FileFunc.nsh
!include LogicLib.nsh
!include WordFunc.nsh

; The installation's record, in the registry view of the setup's own bitness
; (a 32-bit setup's under WOW6432Node on 64-bit Windows): its folder and
; version, read back by the next setup.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvan"
; Where an uninstallation left the user's settings, and so the folder.
!define KEPT_KEY "Software\Zorvan"
!define LOG_NAME "zorvan-setup.log"

Name "Zorvan"
OutFile "${OUTFILE}"
InstallDir "${PROGRAMS}\Zorvan"
; An upgrade or a reinstallation without /D= goes where the last one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; Program Files is writable only with elevation: one prompt for the whole setup.
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
ShowInstDetails show
; A file that cannot be written fails the setup; a silent one would skip it.
AllowSkipFiles off
; A drive's root reaches the setup's own folder check, which refuses it with
; its reason, rather than being dropped by NSIS for the default folder.
AllowRootDirInstall true

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Zorvan"
VIAddVersionKey "FileDescription" "Zorvan setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" ""

Page directory "" "" LeaveDirectoryPage
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var LogFile ; an open handle while the silent setup runs, else empty
Var LogPending ; 1 while the default log waits in $PLUGINSDIR for the folder
Var SettingsKept ; 1 when the folder had a Zorvan.xml before this setup
Var FailCode ; the exit code of a failed installation: 4 unless a step says 2
Var FolderCheck ; 1 once installfolder.dll is in $PLUGINSDIR

; Writes one line into the log (silent only) and the details list.
!macro Say TEXT
  Push `${TEXT}`
  Call Say
!macroend
!define Say "!insertmacro Say"

Function Say
  Exch $0
  DetailPrint $0
  ${If} $LogFile != ""
    FileWriteUTF16LE $LogFile "$0$\r$\n"
  ${EndIf}
  ; The default log is kept only once the installation folder is the
  ; setup's: until then a refusal's reason would go with the temporary
  ; folder, so the lines go to standard error too.
  ${If} $LogPending == 1
    Push $0
    Call WriteStandardError
  ${EndIf}
  Pop $0
FunctionEnd

; The value of one /NAME= option of the setup's command line; empty when it is
; missing or empty.
!macro Option NAME RESULT
  ${GetOptions} $R9 "/${NAME}=" ${RESULT}
  ${If} ${Errors}
    StrCpy ${RESULT} ""
  ${EndIf}
!macroend
!define Option "!insertmacro Option"

; Quotes one argument so that the C run-time's parser of the program started
; gives it back unchanged: backslashes before a quote or the end are doubled,
; quotes escaped. "D:\Downloads\" would otherwise swallow its closing quote.
Function QuoteArgument
  Exch $0 ; the argument, then the result
  Push $1 ; position
  Push $2 ; character
  Push $3 ; backslashes waiting
  Push $4 ; result
  StrCpy $1 0
  StrCpy $3 ""
  StrCpy $4 '"'
  ${Do}
    StrCpy $2 $0 1 $1
    ${If} $2 == ""
      ${ExitDo}
    ${EndIf}
    ${If} $2 == "\"
      StrCpy $3 "$3\"
    ${ElseIf} $2 == '"'
      StrCpy $4 '$4$3$3\"'
      StrCpy $3 ""
    ${Else}
      StrCpy $4 "$4$3$2"
      StrCpy $3 ""
    ${EndIf}
    IntOp $1 $1 + 1
  ${Loop}
  StrCpy $0 '$4$3$3"'
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Appends " --name=VALUE", quoted, to $R8 when VALUE is not empty.
!macro AddArgument NAME VALUE
  ${If} ${VALUE} != ""
    Push "--${NAME}=${VALUE}"
    Call QuoteArgument
    Pop $0
    StrCpy $R8 "$R8 $0"
  ${EndIf}
!macroend
!define AddArgument "!insertmacro AddArgument"

; Runs tavikcli in $INSTDIR with the command line's values: apply on a first
; installation; on a later one the command that changes only the values
; given. Sets the setup's exit code to tavikcli's when it fails. Without
; values, a Zorvan.xml that was there before stays as it is.
Function ApplySettings
  ${GetParameters} $R9
  ${Option} NICK $R1
  ${Option} IP $R2
  ${Option} FOLDER $R3
  ${Option} SHARE $R4
  ${Option} LANGUAGE $R5
  ${If} $SettingsKept == 1
  ${AndIf} "$R1$R2$R3$R4$R5" == ""
    ${Say} "No values given: Zorvan.xml kept as it was."
    Return
  ${EndIf}

  ; The one place that chooses the command: a first installation writes what
  ; the window would; a later one changes only the values given, and keeps
  ; every other setting, the nick included, as it is.
  ${If} $SettingsKept == 1
    StrCpy $R7 "set"
  ${Else}
    StrCpy $R7 "apply"
  ${EndIf}
  Push "$INSTDIR"
  Call QuoteArgument
  Pop $R8
  StrCpy $R8 "$R7 $R8"
  ${AddArgument} nick $R1
  ${AddArgument} ip $R2
  ${AddArgument} folder $R3
  ${If} $R4 == "1"
    StrCpy $R8 "$R8 --share"
  ${ElseIf} $R4 == "0"
    StrCpy $R8 "$R8 --no-share"
  ${ElseIf} $R4 != ""
    ${Say} "Setting up Zorvan failed: /SHARE takes 0 or 1, not '$R4'."
    SetErrorLevel 2
    Return
  ${EndIf}
  ${If} $R5 != ""
  ${AndIf} $R5 S!= "ru"
  ${AndIf} $R5 S!= "en"
    ${Say} "Setting up Zorvan failed: /LANGUAGE takes ru or en, not '$R5'."
    SetErrorLevel 2
    Return
  ${EndIf}
  ${AddArgument} language $R5

  ${Say} "Running: tavikcli.exe $R8"
  nsExec::ExecToStack '"$INSTDIR\tavikcli.exe" $R8'
  Pop $0 ; exit code, or "error"
  Pop $1 ; what apply printed, in UTF-8 read as ANSI: turned back
  System::Call 'kernel32::MultiByteToWideChar(i 65001, i 0, m r1, i -1, w .r1, i ${NSIS_MAX_STRLEN})'
  ${Do} ; its last line break: Say ends the line
    StrCpy $2 $1 1 -1
    ${If} $2 != "$\n"
    ${AndIf} $2 != "$\r"
      ${ExitDo}
    ${EndIf}
    StrCpy $1 $1 -1
  ${Loop}
  ${If} $1 != ""
    ${Say} "$1"
  ${EndIf}
  ${If} $0 == "error"
    ${Say} "tavikcli.exe could not be started."
    SetErrorLevel 4
  ${ElseIf} $0 == 0
    ${Say} "Zorvan is set up."
  ${Else}
    ${Say} "Setting up Zorvan failed: tavikcli $R7 ended with exit code $0."
    SetErrorLevel $0
  ${EndIf}
FunctionEnd

; An interactive later run shows no window: the window starts from
; tavik.xml's presets, not from the settings in use, so its Next would write
; every value back over the user's and share the folder a second time. It
; says how to change a value instead.
Function SaySettingsKept
  ${Say} "Zorvan's settings in $INSTDIR\Zorvan.xml are kept as they are."
  ${Say} `To change them, run from a command prompt opened as administrator: "$INSTDIR\tavikcli.exe" set "$INSTDIR" --nick=... (the administrators' guide lists every option).`
  MessageBox MB_OK|MB_ICONINFORMATION `Zorvan's settings in $INSTDIR\Zorvan.xml are kept as they are.$\r$\n$\r$\nTo change them, run from a command prompt opened as administrator:$\r$\n$\r$\n"$INSTDIR\tavikcli.exe" set "$INSTDIR" --nick=...$\r$\n$\r$\nThe administrators' guide lists every option.`
FunctionEnd

; A double quote in a value: refused before anything is installed, naming
; the option, so that no value reaches apply other than as given.
Function RefuseQuotes
  ${GetParameters} $R9
  ${Option} NICK $R1
  ${Option} IP $R2
  ${Option} FOLDER $R3
  ${Option} SHARE $R4
  ${Option} LANGUAGE $R5
  StrCpy $0 1
  ${ForEach} $1 1 5 + 1
    ${Select} $1
      ${Case} 1
        StrCpy $2 $R1
        StrCpy $3 NICK
      ${Case} 2
        StrCpy $2 $R2
        StrCpy $3 IP
      ${Case} 3
        StrCpy $2 $R3
        StrCpy $3 FOLDER
      ${Case} 4
        StrCpy $2 $R4
        StrCpy $3 SHARE
      ${Case} 5
        StrCpy $2 $R5
        StrCpy $3 LANGUAGE
    ${EndSelect}
    StrLen $4 $2
    ${For} $5 0 $4
      StrCpy $6 $2 1 $5
      ${If} $6 == '"'
        ${Say} "Setting up Zorvan failed: /$3 cannot hold a double quote."
        SetErrorLevel 2
        Quit
      ${EndIf}
    ${Next}
  ${Next}
FunctionEnd

; Writes one line to the standard error handle a deployment tool may have
; given the setup, which has no console; nothing when there is none.
Function WriteStandardError
  Exch $0
  Push $1
  Push $2
  Push $3
  System::Call 'kernel32::GetStdHandle(i -12) p .r1'
  ${If} $1 P<> 0
  ${AndIf} $1 P<> -1
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w "$0$\r$\n", i -1, m .r2, i ${NSIS_MAX_STRLEN}, p 0, p 0) i .r3'
    ${If} $3 > 1
      IntOp $3 $3 - 1
      System::Call 'kernel32::WriteFile(p r1, m r2, i r3, *i 0, p 0)'
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Where a line goes when there is no log at all.
Function Complain
  Exch $0
  DetailPrint $0
  Push $0
  Call WriteStandardError
  Pop $0
FunctionEnd

; The folder /D= gave on the process's own command line (NSIS has taken it
; off the one it gives the script), without final backslashes; "" without.
Function GivenInstallFolder
  Push $0
  Push $1
  Push $2
  Push $3
  System::Call "kernel32::GetCommandLineW() w .r0"
  StrLen $1 $0
  StrCpy $2 ""
  ${Do}
    IntOp $1 $1 - 1
    ${If} $1 < 0
      ${ExitDo}
    ${EndIf}
    StrCpy $3 $0 4 $1
    ${If} $3 S== " /D="
      IntOp $1 $1 + 4
      StrCpy $2 $0 "" $1
      ${ExitDo}
    ${EndIf}
  ${Loop}
  ${Do}
    StrCpy $3 $2 1 -1
    ${If} $3 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $2 $2 -1
  ${Loop}
  Pop $3
  Pop $1
  Pop $0
  Exch $2
FunctionEnd

; NSIS drops a /D= folder it cannot use and installs into the default one
; without a word: a silent setup stops instead. Without /D=, the folder
; where an uninstallation left the settings comes before Program Files.
Function CheckInstallFolder
  Call GivenInstallFolder
  Pop $2
  ${If} $2 == ""
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${KEPT_KEY}" "KeptFolder"
    ${If} $0 == ""
    ${AndIf} $1 != ""
      StrCpy $INSTDIR $1
    ${EndIf}
    Return
  ${EndIf}
  StrCpy $3 $INSTDIR 1 -1
  StrCpy $4 $INSTDIR
  ${If} $3 == "\"
    StrCpy $4 $INSTDIR -1
  ${EndIf}
  ; NSIS drops a network path too: refused as the folder check would.
  StrCpy $3 $2 2
  ${If} $3 == "\\"
    ${Say} "Setting up Zorvan failed: the installation folder cannot be used: '$2' is a network or device path: the installation folder must be on a local drive"
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${If} $2 != $4
    ${Say} "Setting up Zorvan failed: the installation folder '$2' cannot be used."
    SetErrorLevel 4
    Quit
  ${EndIf}
FunctionEnd

; The folder of the installation the registry records, with its uninstaller
; there, when it is not the folder on the stack (compared as Windows does,
; without case, and without final backslashes); else "". A second copy
; elsewhere would take over the record, leaving the first one installed
; with no uninstaller that knows it.
Function InstalledElsewhere
  Exch $0 ; the folder, then the result
  Push $1
  Push $2
  ${Do}
    StrCpy $2 $0 1 -1
    ${If} $2 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $0 $0 -1
  ${Loop}
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${Do}
    StrCpy $2 $1 1 -1
    ${If} $2 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $1 $1 -1
  ${Loop}
  ${If} $1 == ""
  ${OrIf} $1 == $0
  ${OrIfNot} ${FileExists} "$1\uninstall.exe"
    StrCpy $1 ""
  ${EndIf}
  StrCpy $0 $1
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; A /D= other than the installed folder: refused before anything changes.
Function RefuseAnotherFolder
  Call GivenInstallFolder
  Pop $2
  ${If} $2 == ""
    Return
  ${EndIf}
  Push $2
  Call InstalledElsewhere
  Pop $0
  ${If} $0 != ""
    ${Say} "Setting up Zorvan failed: Zorvan is installed in '$0', not in '$2' that /D= names; nothing was changed. Leave /D= out to install over it, or uninstall it first to install elsewhere."
    MessageBox MB_OK|MB_ICONSTOP "Zorvan is installed in '$0', not in '$2'.$\r$\n$\r$\nLeave /D= out to install over it, or uninstall it first to install elsewhere." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; The same for a folder chosen on the directory page: the user chooses again.
Function LeaveDirectoryPage
  Push $INSTDIR
  Call InstalledElsewhere
  Pop $0
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "Zorvan is installed in '$0'. Install it there, or uninstall it first to install elsewhere."
    Abort
  ${EndIf}
FunctionEnd

; An older version over a newer one would take back what the newer one's
; programs may already have written: refused before anything changes.
Function RefuseDowngrade
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 == ""
    Return
  ${EndIf}
  ${VersionCompare} "${VERSION}" "$0" $1
  ${If} $1 == 2
    ${Say} "Setting up Zorvan failed: Zorvan $0 is installed, newer than this setup's ${VERSION}; nothing was changed. Uninstall it first to go back to an older version."
    MessageBox MB_OK|MB_ICONSTOP "Zorvan $0 is installed, newer than this setup's ${VERSION}. Uninstall it first to go back to an older version." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; Opens the log of a silent setup: /LOG=, else a file in the setup's own
; temporary folder that MoveLogIntoFolder moves into the installation
; folder once that is the setup's. A /LOG= that cannot be written stops the
; setup (exit code 2) before anything changes.
; installfolder.dll, once, into the setup's own temporary folder, as the
; plug-ins go: it stays loaded once called, and is never replaced meanwhile.
Function ExtractFolderCheck
  ${If} $FolderCheck != 1
    InitPluginsDir
    File "/oname=$PLUGINSDIR\installfolder.dll" "${PAYLOAD}\installfolder.dll"
    StrCpy $FolderCheck 1
  ${EndIf}
FunctionEnd

Function OpenLog
  StrCpy $LogPending 0
  ${GetParameters} $R9
  ${Option} LOG $0
  ${If} $0 == ""
    InitPluginsDir
    StrCpy $0 "$PLUGINSDIR\${LOG_NAME}"
    StrCpy $LogPending 1
  ${Else}
    ; Opened by name with this setup's rights: only in a folder no user can
    ; change, and never through a link, before anything is written.
    Call ExtractFolderCheck
    System::Call '$PLUGINSDIR\installfolder.dll::CheckLogFile(w r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
    ${If} $2 != 0
      Push "Setting up Zorvan failed: $1. Nothing was installed."
      Call Complain
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
  ClearErrors
  FileOpen $LogFile $0 w
  ${IfNot} ${Errors}
    FileWriteUTF16LE /BOM $LogFile ""
    Return
  ${EndIf}
  StrCpy $LogFile ""
  ${GetParent} $0 $1
  ${If} $1 != ""
  ${AndIfNot} ${FileExists} "$1\*.*"
    Push "Setting up Zorvan failed: the log '$0' cannot be written: its folder '$1' does not exist. Nothing was installed."
  ${Else}
    Push "Setting up Zorvan failed: the log '$0' cannot be written. Nothing was installed."
  ${EndIf}
  Call Complain
  SetErrorLevel 2
  Quit
FunctionEnd

; The default log goes on in the installation folder, where users may read
; it and only administrators may change it; a log of an earlier run there is
; replaced by a new file, so that it takes the folder's rights.
Function MoveLogIntoFolder
  ${If} $LogPending != 1
  ${OrIf} $LogFile == ""
    Return
  ${EndIf}
  StrCpy $LogPending 0
  FileClose $LogFile
  Delete "$INSTDIR\${LOG_NAME}"
  System::Call 'kernel32::CopyFileW(w "$PLUGINSDIR\${LOG_NAME}", w "$INSTDIR\${LOG_NAME}", i 1) i .r0'
  ClearErrors
  ${If} $0 != 0
    FileOpen $LogFile "$INSTDIR\${LOG_NAME}" a
  ${Else}
    SetErrors
  ${EndIf}
  ${If} ${Errors}
    FileOpen $LogFile "$PLUGINSDIR\${LOG_NAME}" a
    FileSeek $LogFile 0 END
    ${Say} "The log could not be moved to $INSTDIR\${LOG_NAME}."
  ${Else}
    FileSeek $LogFile 0 END
  ${EndIf}
FunctionEnd

; The folder is an earlier installation of Zorvan when the registry's
; record, which only administrators can write, names it: an installation
; with its uninstaller there, or the folder an uninstallation left the
; settings in. Pushes 1 or 0.
Function IsEarlierInstallation
  Push $0
  Push $1
  StrCpy $0 0
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} $1 == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\uninstall.exe"
    StrCpy $0 1
  ${EndIf}
  ReadRegStr $1 HKLM "${KEPT_KEY}" "KeptFolder"
  ${If} $1 != ""
  ${AndIf} $1 == $INSTDIR
    StrCpy $0 1
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; Makes the installation folder with its rights, or takes an earlier
; installation that only administrators can change; anything else stops
; the installation with exit code 2 before anything is made or changed in
; it. installfolder.dll runs from the setup's own temporary folder, as the
; plug-ins do, never from the folder it checks.
Function TakeInstallFolder
  Call IsEarlierInstallation
  Pop $0
  Call ExtractFolderCheck
  System::Call '$PLUGINSDIR\installfolder.dll::PrepareInstallFolder(w "$INSTDIR", i r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
  ${If} $2 == 0
  ${OrIf} $2 == 1
    ${Say} "The installation folder: $1"
    Return
  ${EndIf}
  ${If} $2 == 2
    StrCpy $FailCode 2
    ${Say} "Setting up Zorvan failed: the installation folder cannot be used: $1"
  ${ElseIf} $2 == 4
    ${Say} "Setting up Zorvan failed: the installation folder could not be made: $1"
  ${Else}
    ${Say} "Setting up Zorvan failed: the installation folder could not be checked (installfolder.dll: $2)."
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "$1" /SD IDOK
  Abort
FunctionEnd

Function .onInit
  StrCpy $LogFile ""
  StrCpy $FailCode 4
  ${If} ${Silent}
    Call OpenLog
    ${Say} "Zorvan setup ${VERSION}: $R9"
    Call RefuseQuotes
  ${EndIf}
  Call CheckInstallFolder
  Call RefuseAnotherFolder
  Call RefuseDowngrade
FunctionEnd

; Puts one file of the payload into the folder as a new file: one left there
; by an earlier version goes first, so that none keeps an owner or rights
; of its own.
!macro Install NAME
  Delete "$INSTDIR\${NAME}"
  File "${PAYLOAD}\${NAME}"
!macroend
!define Install "!insertmacro Install"

Section "Zorvan"
  ${Say} "Installing into $INSTDIR"
  Call TakeInstallFolder
  Call MoveLogIntoFolder
  SetOutPath "$INSTDIR"
  ${Install} Zorvan.exe
  ; The user's settings stay; the package's go only into a folder without any.
  ${If} ${FileExists} "$INSTDIR\Zorvan.xml"
    StrCpy $SettingsKept 1
    ${Say} "Keeping $INSTDIR\Zorvan.xml"
  ${Else}
    StrCpy $SettingsKept 0
    File "${PAYLOAD}\Zorvan.xml"
  ${EndIf}
  ${Install} tavik.xml
  ${Install} tavik.exe
  ${Install} tavikcli.exe
  Delete "$INSTDIR\uninstall.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zorvan"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  DeleteRegValue HKLM "${KEPT_KEY}" "KeptFolder"
  DeleteRegKey /ifempty HKLM "${KEPT_KEY}"

  ${If} ${Silent}
    Call ApplySettings
  ${ElseIf} $SettingsKept == 1
    Call SaySettingsKept
  ${Else}
    ; The window takes the installation folder from its working directory,
    ; which ExecWait takes from SetOutPath.
    ExecWait '"$INSTDIR\tavik.exe"' $0
    DetailPrint "tavik.exe ended with exit code $0."
  ${EndIf}
SectionEnd

Function .onInstFailed
  ${If} $FailCode == 4
    ${Say} "The files could not be installed into $INSTDIR."
  ${EndIf}
  SetErrorLevel $FailCode
  ${If} $LogFile != ""
    FileClose $LogFile
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  ${If} $LogFile != ""
    FileClose $LogFile
  ${EndIf}
FunctionEnd

; $0 without its final backslashes (a drive's root keeps its own).
Function un.TrimFolder
  ${Do}
    StrLen $1 $0
    ${If} $1 <= 3
      ${ExitDo}
    ${EndIf}
    StrCpy $1 $0 1 -1
    ${If} $1 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $0 $0 -1
  ${Loop}
FunctionEnd

; Removes only the installation its uninstall key names: a _?= naming any
; other folder would have files deleted there with administrators' rights,
; and be recorded as the settings' folder for the next setup.
Function un.onInit
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $0 $2
  Call un.TrimFolder
  StrCpy $2 $0
  StrCpy $0 $INSTDIR
  Call un.TrimFolder
  ${If} $2 == ""
  ${OrIf} $2 != $0
    MessageBox MB_OK|MB_ICONSTOP "Zorvan is not installed in '$0': nothing was removed." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; Zorvan.xml, the user's settings, stays (and with it the folder): the
; registry remembers the folder, so that a later installation takes it up
; again.
Section "Uninstall"
  Delete "$INSTDIR\Zorvan.exe"
  Delete "$INSTDIR\tavik.xml"
  Delete "$INSTDIR\tavik.exe"
  Delete "$INSTDIR\tavikcli.exe"
  Delete "$INSTDIR\${LOG_NAME}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} ${FileExists} "$INSTDIR\*.*"
    WriteRegStr HKLM "${KEPT_KEY}" "KeptFolder" "$INSTDIR"
  ${EndIf}
SectionEnd
