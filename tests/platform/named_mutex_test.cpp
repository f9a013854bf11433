#include "platform/NamedMutex.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedMutex, LockerOnAFailedMutexReturnsAtOnce)
{
    CNamedMutex mutex;
    EXPECT_FALSE(mutex.Create("bad/name"));
    {
        CMutexLocker locker(&mutex);
    }
    EXPECT_FALSE(mutex.Release());
    EXPECT_FALSE(mutex.Wait(0));
}

TEST(NamedMutex, SecondHolderWaitsForTheFirst)
{
    CNamedMutex a, b;
    ASSERT_TRUE(a.Create("ZTTestMutex"));
    ASSERT_TRUE(b.Create("ZTTestMutex"));
    ASSERT_TRUE(a.Wait(-1));
    EXPECT_FALSE(b.Wait(0));
    a.Release();
    EXPECT_TRUE(b.Wait(0));
    b.Release();
}

} // namespace
