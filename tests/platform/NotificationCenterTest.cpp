/*
 * Exercises a center that calls its observers before post() returns, chosen by notification name
 * and sender, and that lets callbacks add and remove observers. The tests count the calls in local
 * ints, whose addresses also serve as the observer keys for removal.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

TEST(NotificationCenter, DeliversByNameAndObjectFilter)
{
    NotificationCenter center;
    int a = 0, b = 0, any = 0;
    // Both hold 0, so only their addresses tell the two senders apart.
    const int source = 0, other = 0;
    center.addObserver(&a, "ChangePlotData", &source, [&](const Notification &n) {
        ++a;
        EXPECT_EQ(n.object, &source);
        EXPECT_EQ(n.userInfo.value("step").toInt(), 3);
    });
    // A null object accepts both senders, and the null name below accepts both notification names.
    center.addObserver(&b, "ChangePlotData", nullptr, [&](const Notification &) { ++b; });
    center.addObserver(&any, QString(), nullptr, [&](const Notification &) { ++any; });

    center.post("ChangePlotData", &source, {{"step", 3}});
    center.post("ChangePlotData", &other, {{"step", 3}});
    center.post("ResultsClosing", &source);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(any, 3);

    center.removeObserver(&b, "ChangePlotData");
    center.post("ChangePlotData", &source, {{"step", 3}});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersWhileDelivered)
{
    NotificationCenter center;
    int first = 0, second = 0, late = 0;
    NotificationCenter::Token secondToken = 0;
    center.addObserver(&first, "X", nullptr, [&](const Notification &) {
        ++first;
        center.removeObserver(&first);
        center.removeObserver(secondToken);
        center.addObserver(&late, "X", nullptr, [&](const Notification &) { ++late; });
    });
    // The first callback captures secondToken by reference, so during the post it reads the value
    // assigned here.
    secondToken = center.addObserver(&second, "X", nullptr, [&](const Notification &) { ++second; });

    center.post("X");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0); // added during the post: waits for the next one
    center.post("X");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(center.observerCount(), 1);
}
