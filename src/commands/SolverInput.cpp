// The solver input of a run: the seam where the solver input assembly writes a finished
// analysis into the window's output, and passes ready XML input through.
#include "commands/RunServer.h"

// Called once at the end of a successful analysis run, after the end checks and before the run
// state is released; it may use the whole run state. Until the assembly exists, an analysis
// writes nothing but what its statements printed.
void RunServer::writeXML() {}

// Called instead of interpreting when the text is ready solver input; the output has been
// cleared. Until the assembly reads the analysis type from the input's header, the text is
// passed on unchanged and the run ends without a type.
int RunServer::passThroughXML(const QString &text)
{
    appendString(text);
    return -1;
}
