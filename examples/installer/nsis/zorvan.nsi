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
; Interactive, the setup runs as the user who started it: it asks for the
; folder and, on a first installation, runs tavik.exe on a copy of the
; package's files in its own temporary folder and waits for its window to
; close. Only then does it start itself elevated (Windows asks for an
; administrator's approval), silent, with the values saved in the window as
; data (/WINDOW=), to install and set them: no window of the setup's ever
; holds an administrator's rights, its folder picker included, and the
; elevated half reads no file the user made. A later run (a reinstallation
; or an upgrade) keeps the settings, shows no window and says how to change
; them with tavikcli set. Silent (/S) the setup elevates itself when it is not
; elevated (deployment engines start it so), and runs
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
!include TextFunc.nsh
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
; The pages and the setup window run as the user; the half that installs
; starts itself elevated (RunElevated), as does the uninstaller.
RequestExecutionLevel user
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
Var FromWindow ; 1 in the elevated half of an interactive setup (/WINDOW=)
Var Interface ; 1 in the interactive half, which runs as its user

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
  Call ReadValues
  ${If} $FromWindow == 1
  ${AndIf} $SettingsKept == 1
    ; Zorvan.xml came in meanwhile: it is someone's, and the window started
    ; from the package's presets, not from it.
    ${Say} "Zorvan.xml was already there: kept as it was; the values of the setup window are not used."
    Return
  ${EndIf}
  ${If} $FromWindow == 1
  ${AndIf} "$R1$R2$R3$R4$R5" == ""
    ${Say} "Nothing was saved in the setup window: Zorvan.xml is installed as shipped."
    Return
  ${EndIf}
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

; The five values into $R1 to $R5 ("" for one not given): from /WINDOW= in
; the elevated half of an interactive setup, which carries them encoded as
; data, else from the command line's options. $FromWindow says which.
Function ReadValues
  ${GetParameters} $R9
  StrCpy $FromWindow 0
  ClearErrors
  ${GetOptions} $R9 "/WINDOW=" $0
  ${IfNot} ${Errors}
    StrCpy $FromWindow 1
    Call ExtractFolderCheck
    ${ForEach} $1 0 4 + 1
      System::Call '$PLUGINSDIR\installfolder.dll::WindowValue(w r0, i r1, w .r2, i ${NSIS_MAX_STRLEN}) i .r3'
      ${If} $3 != 0
        ${Say} "Setting up Zorvan failed: /WINDOW= is not what the setup's own window passes."
        SetErrorLevel 2
        Quit
      ${EndIf}
      ${Select} $1
        ${Case} 0
          StrCpy $R1 $2
        ${Case} 1
          StrCpy $R2 $2
        ${Case} 2
          StrCpy $R3 $2
        ${Case} 3
          StrCpy $R4 $2
        ${Case} 4
          StrCpy $R5 $2
      ${EndSelect}
    ${Next}
    Return
  ${EndIf}
  ${Option} NICK $R1
  ${Option} IP $R2
  ${Option} FOLDER $R3
  ${Option} SHARE $R4
  ${Option} LANGUAGE $R5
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
  ClearErrors
  ${GetOptions} $R9 "/WINDOW=" $0
  ${IfNot} ${Errors}
    Return ; data, never parsed as options
  ${EndIf}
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
  ; Judged here, as the user, so that a folder the elevated half would
  ; refuse is chosen again before anyone is asked for approval.
  Call IsEarlierInstallation
  Pop $0
  Call ExtractFolderCheck
  System::Call '$PLUGINSDIR\installfolder.dll::PlanInstallFolder(w "$INSTDIR", i r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
  ${If} $2 == 2
    MessageBox MB_OK|MB_ICONEXCLAMATION "The installation folder cannot be used: $1"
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

; A silent setup started unelevated (from a prompt that is not an
; administrator's) starts itself again elevated with the same command line,
; and ends with that one's exit code; its log is that one's.
Function ElevateSilentRun
  Call ExtractFolderCheck
  System::Call '$PLUGINSDIR\installfolder.dll::ProcessIsElevated() i .r0'
  ${If} $0 == 1
    Return
  ${EndIf}
  ${GetParameters} $1
  Call GivenInstallFolder
  Pop $2
  ${If} $2 != ""
    StrCpy $1 "$1 /D=$2"
  ${EndIf}
  System::Call '$PLUGINSDIR\installfolder.dll::RunElevated(w "$EXEPATH", w r1, p 0, *i .r3, w .r4, i ${NSIS_MAX_STRLEN}) i .r5'
  ${If} $5 != 0
    Push "Setting up Zorvan failed: the setup must run elevated, and could not start so: $4. Nothing was installed."
    Call Complain
    SetErrorLevel 4
    Quit
  ${EndIf}
  SetErrorLevel $3
  Quit
FunctionEnd

Function .onInit
  StrCpy $LogFile ""
  StrCpy $FailCode 4
  StrCpy $Interface 0
  ${If} ${Silent}
    Call ElevateSilentRun
    Call OpenLog
    ${Say} "Zorvan setup ${VERSION}: $R9"
    Call RefuseQuotes
  ${Else}
    StrCpy $Interface 1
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

; The half that installs: the whole of a silent setup, and the elevated
; half of an interactive one.
Function InstallFiles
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

  Call ApplySettings
FunctionEnd

; The setup window on a copy of the package's files in this process's own
; temporary folder, before anything is installed; $0 the /WINDOW= word that
; carries what was saved ("/WINDOW=||||" for nothing).
Function RunSetupWindow
  StrCpy $0 "/WINDOW=||||"
  InitPluginsDir
  CreateDirectory "$PLUGINSDIR\window"
  SetOutPath "$PLUGINSDIR\window"
  File "${PAYLOAD}\tavik.exe"
  File "${PAYLOAD}\Zorvan.xml"
  File "${PAYLOAD}\tavik.xml"
  ; Leaves the folder, so that nothing holds it when the setup removes it.
  SetOutPath "$PLUGINSDIR"
  DetailPrint "Running the setup window."
  Call ExtractFolderCheck
  System::Call '$PLUGINSDIR\installfolder.dll::RunSetupWindow(w "$PLUGINSDIR\window", w .r1, i ${NSIS_MAX_STRLEN}, w .r2, i ${NSIS_MAX_STRLEN}) i .r3'
  ${If} $3 == 0
    ${If} $1 != ""
      StrCpy $0 $1
      DetailPrint "The values saved in the setup window are taken."
    ${Else}
      DetailPrint "Nothing was saved in the setup window: Zorvan.xml is installed as shipped."
    ${EndIf}
  ${ElseIf} $3 == 1
    DetailPrint "$2. Zorvan.xml is installed as shipped."
  ${Else}
    DetailPrint "Setting up Zorvan failed: $2"
    MessageBox MB_OK|MB_ICONSTOP "$2"
    StrCpy $FailCode 3
    Abort
  ${EndIf}
FunctionEnd

; The modification time of the log the elevated half keeps in the
; installation folder, as one word; "" when there is none.
Function LogStamp
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  ClearErrors
  ${GetTime} "$INSTDIR\${LOG_NAME}" M $0 $1 $2 $3 $4 $5 $6
  ${If} ${Errors}
    StrCpy $0 ""
  ${Else}
    StrCpy $0 "$2$1$0$4$5$6"
  ${EndIf}
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The lines of the elevated half's log into the details list; $1 its last.
Function ShowInstallLog
  StrCpy $1 ""
  ClearErrors
  FileOpen $2 "$INSTDIR\${LOG_NAME}" r
  ${If} ${Errors}
    Return
  ${EndIf}
  ${Do}
    ClearErrors
    FileReadUTF16LE $2 $3
    ${If} ${Errors}
      ${ExitDo}
    ${EndIf}
    ${TrimNewLines} $3 $3
    StrCpy $4 $3 1
    ${If} $4 == "${U+FEFF}"
      StrCpy $3 $3 "" 1
    ${EndIf}
    ${If} $3 != ""
      DetailPrint $3
      StrCpy $1 $3
    ${EndIf}
  ${Loop}
  FileClose $2
FunctionEnd

; The interactive setup, as its user: the window first on a first
; installation, then the elevated half, which installs and sets the values;
; its log's lines are shown, and its exit code is the setup's.
Function InstallAsUser
  Call IsEarlierInstallation
  Pop $R6
  ${If} ${FileExists} "$INSTDIR\Zorvan.xml"
    StrCpy $R6 1
  ${EndIf}
  StrCpy $0 "/WINDOW=||||"
  ${If} $R6 != 1
    Call RunSetupWindow
  ${EndIf}
  StrCpy $R7 $0
  Call LogStamp
  Pop $R8
  DetailPrint "Installing into $INSTDIR with an administrator's approval."
  Call ExtractFolderCheck
  System::Call '$PLUGINSDIR\installfolder.dll::RunElevated(w "$EXEPATH", w "/S $R7 /D=$INSTDIR", p $HWNDPARENT, *i .r3, w .r4, i ${NSIS_MAX_STRLEN}) i .r5'
  ${If} $5 != 0
    DetailPrint "Setting up Zorvan failed: the installation could not start: $4."
    MessageBox MB_OK|MB_ICONSTOP "Zorvan was not installed: the installation could not start: $4."
    StrCpy $FailCode 4
    Abort
  ${EndIf}
  StrCpy $R5 $3 ; the elevated half's exit code
  Call LogStamp
  Pop $0
  StrCpy $1 ""
  ${If} $0 != ""
  ${AndIf} $0 != $R8
    Call ShowInstallLog
  ${EndIf}
  ${If} $R5 != 0
    ${If} $1 == ""
      StrCpy $1 "Setting up Zorvan failed with exit code $R5: the installation folder or a value was refused, or the files could not be installed."
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "$1"
    StrCpy $FailCode $R5
    Abort
  ${EndIf}
  ${If} $R6 == 1
    Call SaySettingsKept
  ${EndIf}
FunctionEnd

Section "Zorvan"
  ${If} $Interface == 1
    Call InstallAsUser
  ${Else}
    Call InstallFiles
  ${EndIf}
SectionEnd

Function .onInstFailed
  ${If} $FailCode == 4
  ${AndIf} $Interface != 1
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
  ; Started unelevated (as Programs and Features starts it): the uninstaller
  ; of that installation, in its folder that only administrators can
  ; change, is started elevated in its place, never this copy in a
  ; temporary folder.
  System::Call 'shell32::IsUserAnAdmin() i .r1'
  ${If} $1 == 0
    StrCpy $3 ""
    ${If} ${Silent}
      StrCpy $3 "/S"
    ${EndIf}
    ClearErrors
    ExecShell "runas" "$0\uninstall.exe" "$3"
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONSTOP "Zorvan was not removed: it is removed only with an administrator's approval." /SD IDOK
      SetErrorLevel 4
    ${EndIf}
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
