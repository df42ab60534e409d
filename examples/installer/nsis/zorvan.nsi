; zorvan-setup.exe: installs the Zorvan client with tavik and sets it up.
;
;   makensis -DPAYLOAD=DIR -DVERSION=1.2.3.4 [-DARCH=amd64] [-DOUTFILE=PATH] zorvan.nsi
;
; PAYLOAD holds the files that are installed: Zorvan.exe, Zorvan.xml, tavik.xml,
; tavik.exe and tavikcli.exe. ARCH amd64 makes a 64-bit setup for 64-bit
; programs; the default is the 32-bit setup that installs the 32-bit programs.
;
; Interactive, the setup asks for the folder, installs, and then runs tavik.exe
; there and waits for its window to close. Silent (/S) it runs tavikcli apply
; with the values of its command line instead, when there are values or the
; folder had no Zorvan.xml yet (a first installation): a reinstallation or an
; upgrade without values keeps the settings. A Zorvan.xml already there is never
; overwritten, and the uninstaller leaves it: it is the user's.
;
;   zorvan-setup.exe /S [/NICK=NICK] [/IP=ADDRESS] [/FOLDER=PATH] [/SHARE=0|1]
;                       [/LANGUAGE=ru|en] [/LOG=FILE] [/D=INSTALLATION FOLDER]
;
; A value left out, or empty, is what apply takes by default. Quote a value with
; spaces as /NICK="..."; /D= comes last and is never quoted (NSIS's rule).
; A value with a double quote is refused before anything is installed (exit
; code 2); backslashes before the closing quote are doubled on the way to apply.
; The installation folder gets rights of its own before any file goes in:
; SYSTEM and administrators may change it, users only read and run it, nothing
; inherited; a drive's root is refused.
; Exit codes: 0 installed and set up; 1, 2, 3 as tavikcli apply (Zorvan.xml
; cannot be loaded; a value refused, /SHARE or /LANGUAGE included; Zorvan.xml
; could not be written), the files installed and Zorvan.xml left as it was;
; 4 the files could not be installed, tavikcli.exe could not be started, or the
; folder of /D= cannot be used or secured. Silent, every step and apply's own
; words go into the log (UTF-16), by default %TEMP%\zorvan-setup.log.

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

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvan"

Name "Zorvan"
OutFile "${OUTFILE}"
InstallDir "${PROGRAMS}\Zorvan"
; Program Files is writable only with elevation: one prompt for the whole setup.
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
ShowInstDetails show
; A file that cannot be written fails the setup; a silent one would skip it.
AllowSkipFiles off

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Zorvan"
VIAddVersionKey "FileDescription" "Zorvan setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" ""

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var LogFile ; an open handle while the silent setup runs, else empty
Var SettingsKept ; 1 when the folder had a Zorvan.xml before this setup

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

; Runs tavikcli apply in $INSTDIR with the command line's values; sets the
; setup's exit code to apply's when it fails. Without values, a Zorvan.xml
; that was there before stays as it is.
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

  Push "$INSTDIR"
  Call QuoteArgument
  Pop $R8
  StrCpy $R8 "apply $R8"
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
    ${Say} "Setting up Zorvan failed: tavikcli apply ended with exit code $0."
    SetErrorLevel $0
  ${EndIf}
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

; Gives the installation folder the rights of Program Files before a program
; runs from it with the setup's rights: SYSTEM and administrators full
; control, users read and run, nothing inherited from a folder above that
; others may write. A drive's root is refused: its rights are not ours.
Function SecureInstallFolder
  StrCpy $0 $INSTDIR 1 2
  StrCpy $1 $INSTDIR "" 3
  ${If} $0 == "\"
  ${AndIf} $1 == ""
    ${Say} "The installation folder cannot be a drive's root: $INSTDIR"
    Abort
  ${EndIf}
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", i 1, *p .r2, p 0) i .r0'
  ${If} $0 == 0
    ${Say} "The rights of the installation folder could not be made."
    Abort
  ${EndIf}
  System::Call 'advapi32::GetSecurityDescriptorDacl(p r2, *i .r3, *p .r4, *i .r5) i .r0'
  ; SE_FILE_OBJECT; DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION
  System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i 0x80000004, p 0, p 0, p r4, p 0) i .r0'
  System::Call 'kernel32::LocalFree(p r2)'
  ${If} $0 != 0
    ${Say} "The rights of the installation folder could not be set (error $0): $INSTDIR"
    Abort
  ${EndIf}
FunctionEnd

; NSIS drops a /D= folder it cannot use and installs into the default one
; without a word: a silent setup stops instead. NSIS has taken /D= off the
; command line it gives the script, so the process's own is read.
Function CheckInstallFolder
  System::Call "kernel32::GetCommandLineW() w .r0"
  StrLen $1 $0
  ${Do}
    IntOp $1 $1 - 1
    ${If} $1 < 0
      Return ; no /D=
    ${EndIf}
    StrCpy $2 $0 4 $1
  ${LoopUntil} $2 S== " /D="
  IntOp $1 $1 + 4
  StrCpy $2 $0 "" $1
  ${Do}
    StrCpy $3 $2 1 -1
    ${If} $3 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $2 $2 -1
  ${Loop}
  ${If} $2 != $INSTDIR
    ${Say} "Setting up Zorvan failed: the installation folder '$2' cannot be used."
    SetErrorLevel 4
    Quit
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $LogFile ""
  ${IfNot} ${Silent}
    Return
  ${EndIf}
  ${GetParameters} $R9
  ${Option} LOG $0
  ${If} $0 == ""
    StrCpy $0 "$TEMP\zorvan-setup.log"
  ${EndIf}
  ClearErrors
  FileOpen $LogFile $0 w
  ${If} ${Errors}
    StrCpy $LogFile ""
  ${Else}
    FileWriteUTF16LE /BOM $LogFile ""
  ${EndIf}
  ${Say} "Zorvan setup ${VERSION}: $R9"
  Call RefuseQuotes
  Call CheckInstallFolder
FunctionEnd

Section "Zorvan"
  ${Say} "Installing into $INSTDIR"
  SetOutPath "$INSTDIR"
  Call SecureInstallFolder
  File "${PAYLOAD}\Zorvan.exe"
  ; The user's settings stay; the package's go only into a folder without any.
  ${If} ${FileExists} "$INSTDIR\Zorvan.xml"
    StrCpy $SettingsKept 1
    ${Say} "Keeping $INSTDIR\Zorvan.xml"
  ${Else}
    StrCpy $SettingsKept 0
    File "${PAYLOAD}\Zorvan.xml"
  ${EndIf}
  File "${PAYLOAD}\tavik.xml"
  File "${PAYLOAD}\tavik.exe"
  File "${PAYLOAD}\tavikcli.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zorvan"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ${If} ${Silent}
    Call ApplySettings
  ${Else}
    ; The window takes the installation folder from its working directory,
    ; which ExecWait takes from SetOutPath.
    ExecWait '"$INSTDIR\tavik.exe"' $0
    DetailPrint "tavik.exe ended with exit code $0."
  ${EndIf}
SectionEnd

Function .onInstFailed
  ${Say} "The files could not be installed into $INSTDIR."
  SetErrorLevel 4
  ${If} $LogFile != ""
    FileClose $LogFile
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  ${If} $LogFile != ""
    FileClose $LogFile
  ${EndIf}
FunctionEnd

; Zorvan.xml, the user's settings, stays (and with it the folder): a later
; installation into the same folder takes it up again.
Section "Uninstall"
  Delete "$INSTDIR\Zorvan.exe"
  Delete "$INSTDIR\tavik.xml"
  Delete "$INSTDIR\tavik.exe"
  Delete "$INSTDIR\tavikcli.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
