// The date library keeps process-wide settings; every date test starts from those of a
// fresh process and leaves them so.
#pragma once

#include "dates/DateSettings.h"
#include "dates/TimeSpan.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

/// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class DateSettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override { restoreStartSettings(); }
    void TearDown() override { restoreStartSettings(); }

    static void restoreStartSettings()
    {
        SetDateSettings("", false, 20, 2, false);
        SetTimeSpanStyle(1);
    }
};
