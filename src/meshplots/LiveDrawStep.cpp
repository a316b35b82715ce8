/*
 * Scales the step by measured time over target time: step 4 at 0.7 s becomes 8.
 */
#include "meshplots/LiveDrawStep.h"

namespace LiveDrawStep {

int adjust(double drawTime, int step)
{
    const double a = drawTime / TargetSeconds;
    if (drawTime > TargetSeconds) {
        const int n = int(step * a);
        // Step 1 at 0.4 s truncates to 1, so 2 is forced.
        return n == step ? n + 1 : n;
    }
    if (drawTime < TargetSeconds / 2.0 && step > 1) {
        const int n = int(step * a);
        if (n <= 1)
            return 1;
        return n == step ? step - 1 : n;
    }
    return step;
}

} // namespace LiveDrawStep
