// The command handlers of RunServer, one line each.
//
// A command word names its handler: the word lower-cased, its first letter made upper-case, put
// into the handler format of the run's mode, "do%c%@:" for analyses and "script%c%@:" in script
// mode, without the ":". So doArchivetime serves ArchiveTime in any mix of case, and scriptIf
// serves If in script mode. Every entry declares the member (RunServer.h) and enters it in the
// name table, which is built once (RunServer.cpp); a new handler is one line here plus its
// definition in the file of its command family.
//
// RUNSERVER_AT_WORD(word, member) answers the "@" words of analysis mode whose first atom,
// lower-cased, is `word`; the member gets the atoms and returns the value text.
//
// This file is included twice on purpose, with the two macros defined each time; it has no
// include guard.

// ---- Control statements (ControlCommands.cpp)
RUNSERVER_HANDLER(doIf)
RUNSERVER_HANDLER(doIfstr)
RUNSERVER_HANDLER(doIfdef)
RUNSERVER_HANDLER(doIfndef)
RUNSERVER_HANDLER(doIfnum)
RUNSERVER_HANDLER(doRepeat)
RUNSERVER_HANDLER(doEndrepeat)
RUNSERVER_HANDLER(doContinue)
RUNSERVER_HANDLER(doGosub)
RUNSERVER_HANDLER(doStop)
RUNSERVER_HANDLER(doWrite)
RUNSERVER_HANDLER(doWriteline)
RUNSERVER_HANDLER(doMessage)
RUNSERVER_HANDLER(doClear)
RUNSERVER_HANDLER(doDump)
RUNSERVER_HANDLER(doLines)
RUNSERVER_HANDLER(doWords)

// ---- Script mode (ScriptCommands.cpp)
RUNSERVER_HANDLER(doScript)
RUNSERVER_HANDLER(scriptIf)
RUNSERVER_HANDLER(scriptIfstr)
RUNSERVER_HANDLER(scriptIfdef)
RUNSERVER_HANDLER(scriptIfndef)
RUNSERVER_HANDLER(scriptIfnum)
RUNSERVER_HANDLER(scriptRepeat)
RUNSERVER_HANDLER(scriptEndrepeat)
RUNSERVER_HANDLER(scriptContinue)
RUNSERVER_HANDLER(scriptGosub)
RUNSERVER_HANDLER(scriptStop)
RUNSERVER_HANDLER(scriptWrite)
RUNSERVER_HANDLER(scriptWriteline)
RUNSERVER_HANDLER(scriptClear)
RUNSERVER_HANDLER(scriptDump)
RUNSERVER_HANDLER(scriptLines)
RUNSERVER_HANDLER(scriptWords)

// ---- "@" words of analysis mode (the FEA mesh commands add "@key" and "@path")
