#include "RecordingController.h"
#include <gtest/gtest.h>
#include <cstdio>
TEST(Scratch, Print)
{
    Interpretation run;
    run.run(QStringLiteral("Gravity\nDamping 0.5 0.2 2\nMultiMaterialMode 0 no specify 30 60\nFrictionMM stick\nNewCrack 0 0 exterior\nGrowCrackLine 1 0 0\nFriction 0.3\nConduction yes \"crack tips\"\nDiffusion yes 0.5 nolimit\nDiffusion battery\n"));
    std::printf("%s\n----\n%s\n", run.window.output.toUtf8().constData(), run.firstError().toUtf8().constData());
}
