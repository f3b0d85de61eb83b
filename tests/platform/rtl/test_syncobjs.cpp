/*
 * Tests the Win32-style synchronisation layer: events that are set, reset and pulsed through
 * handles, waits with and without a time limit, the handle table that maps HANDLE values to kernel
 * objects, critical sections, interlocked counters, the tick count and per-thread identity. The
 * blocking tests rely on TWaiters, which starts threads that park in WaitForSingleObject. It polls
 * the waitable object's WaitingThreads count, so a test only signals once every thread is inside
 * its wait. Each test creates and closes its own handles, and the one test that sets a tick-count
 * override clears it again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/rtl/syncobjs.h"

namespace {

// `count` threads that each wait once on h without a time limit; built once
// all of them are inside the wait. Leftover waiters are released at the end.
struct TWaiters {
  HANDLE Event;
  // Held as a shared_ptr so the object stays alive after the test closes the handle; the
  // destructor signals through this pointer, not through Event.
  std::shared_ptr<TWaitableObject> Object;
  std::vector<std::thread> Threads;
  // Atomic because every waiter thread increments it; only waits that end with WAIT_OBJECT_0
  // count.
  std::atomic<int> Released{0};

  // The object is looked up before any thread starts so WaitingThreads can be polled; with count 0
  // no thread starts and the constructor returns at once.
  TWaiters(HANDLE h, int count) : Event(h), Object(LookupKernelObjectAs<TWaitableObject>(h)) {
    for (int i = 0; i < count; ++i)
      Threads.emplace_back([this] {
        // A timed-out or failed wait is not counted, so the destructor keeps signalling until each
        // thread has truly been released.
        if (WaitForSingleObject(Event, INFINITE) == WAIT_OBJECT_0) ++Released;
      });
    while (Object->WaitingThreads() < count) Sleep(1);
  }
  // How many were released by now, once the released ones have left the wait
  // (and a moment more, so that one too many would show).
  int ReleasedNow(int expected) {
    // Waits at most 2000 ms for the expected count, then 20 ms more; with expected 0 the loop is
    // skipped and only the 20 ms pause remains.
    UInt64 deadline = GetTickCount64() + 2000;
    while (Released < expected && GetTickCount64() < deadline) Sleep(1);
    Sleep(20);
    return Released;
  }
  ~TWaiters() {
    // Without these signals the joins below would block forever on threads still in an INFINITE
    // wait; one Signal may free one waiter or several, so the loop checks the count again after
    // each.
    while (Released < static_cast<int>(Threads.size())) {
      Object->Signal();  // the handle may be closed by now
      Sleep(1);
    }
    for (auto& t : Threads) t.join();
  }
};

}  // namespace

// A successful wait does not clear a manual-reset event, so two zero-timeout waits both succeed;
// only ResetEvent clears it.
TEST(Events, ManualResetStaysSignalledUntilReset) {
  HANDLE h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(h));
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(h));
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(h));
}

// The event starts signalled and the first wait consumes that state; with three waiters each
// SetEvent frees exactly one, so two signals leave one thread waiting and the event unsignalled.
TEST(Events, AutoResetReleasesOneWaiterPerSignal) {
  HANDLE h = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);  // initial state taken
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
  TWaiters w(h, 3);
  SetEvent(h);
  EXPECT_EQ(w.ReleasedNow(1), 1);
  SetEvent(h);
  EXPECT_EQ(w.ReleasedNow(2), 2);
  EXPECT_EQ(w.Object->WaitingThreads(), 1);
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);  // nothing left signalled
  CloseHandle(h);
}

TEST(Events, PulseReleasesOnlyCurrentWaiters) {
  struct TCase {
    BOOL ManualReset;
    int Waiters;
    int Released;
  };
  // Manual reset frees all 3 waiters and auto reset frees 1; with no waiters a pulse frees none,
  // and in every case the event is unsignalled afterwards.
  for (TCase c : {TCase{TRUE, 3, 3}, TCase{FALSE, 3, 1}, TCase{TRUE, 0, 0}, TCase{FALSE, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "manual " << c.ManualReset << ", waiters " << c.Waiters);
    HANDLE h = CreateEventA(nullptr, c.ManualReset, FALSE, nullptr);
    {
      TWaiters w(h, c.Waiters);
      ASSERT_TRUE(PulseEvent(h));
      EXPECT_EQ(w.ReleasedNow(c.Released), c.Released);
      // A pulse leaves nothing behind for later waiters.
      EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    }
    CloseHandle(h);
  }
}

TEST(Events, WaitTimesOutAfterTheGivenTime) {
  HANDLE h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  UInt64 start = GetTickCount64();
  EXPECT_EQ(WaitForSingleObject(h, 40), WAIT_TIMEOUT);
  // 39 rather than 40 allows the measured span to come out one tick short.
  EXPECT_GE(GetTickCount64() - start, 39u);
  CloseHandle(h);
}

// The second create with the same name reports ERROR_ALREADY_EXISTS and returns a different handle
// to the same event, so a set through a is seen through b.
TEST(Events, NamedEventsAreShared) {
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "yunt.test.shared");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateEventA(nullptr, TRUE, FALSE, "yunt.test.shared");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_NE(a, b);
  SetEvent(a);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
  CloseHandle(a);
  CloseHandle(b);
  // Once every handle is closed the name makes a fresh event.
  HANDLE c = CreateEventA(nullptr, TRUE, FALSE, "yunt.test.shared");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_TIMEOUT);
  CloseHandle(c);
}

TEST(Handles, ClosedAndUnknownHandlesFail) {
  HANDLE h = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  ASSERT_TRUE(CloseHandle(h));
  for (HANDLE bad : {h, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    // Clearing the last error first shows that the failing wait itself sets ERROR_INVALID_HANDLE.
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(bad, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(bad));
    EXPECT_FALSE(CloseHandle(bad));
  }
}

TEST(Handles, ClosingWhileAnotherThreadWaitsIsSafe) {
  HANDLE h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD result = 0;
  const auto Object = LookupKernelObjectAs<TWaitableObject>(h);
  std::thread waiter([&] { result = WaitForSingleObject(h, 100); });
  // Closed only once the waiter is inside its wait: on a busy machine the
  // thread may start after a fixed pause.
  while (Object->WaitingThreads() < 1) Sleep(1);
  EXPECT_TRUE(CloseHandle(h));
  waiter.join();
  // Closing the handle does not end the wait: the waiter runs out its 100 ms and reports a
  // timeout.
  EXPECT_EQ(result, WAIT_TIMEOUT);
}

// Two handles to one object are counted separately: LastHandleClosed runs only when the second
// handle is closed, and event calls fail on an object that is not waitable.
TEST(Handles, OtherKindsPlugIntoTheTable) {
  struct TPort : TKernelObject {
    int* Closed;
    explicit TPort(int* closed) : Closed(closed) {}
    void LastHandleClosed() override { ++*Closed; }
  };
  int closed = 0;
  auto port = std::make_shared<TPort>(&closed);
  HANDLE a = RegisterKernelObject(port);
  HANDLE b = RegisterKernelObject(port);
  EXPECT_EQ(LookupKernelObjectAs<TPort>(a), port);
  EXPECT_EQ(LookupKernelObjectAs<TWaitableObject>(a), nullptr);  // another kind
  EXPECT_FALSE(SetEvent(a));
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_FAILED);  // not waitable
  CloseHandle(a);
  EXPECT_EQ(closed, 0);
  CloseHandle(b);
  EXPECT_EQ(closed, 1);
}

// Each iteration enters twice on one thread, so the section must allow recursion; 2 threads ×
// 20000 increments reach 40000 only if no increment was lost.
TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  TCriticalSection cs;
  long counter = 0;  // guarded by cs only
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      cs.Enter();
      cs.Acquire();  // again, on the same thread
      ++counter;
      cs.Release();
      cs.Leave();
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(counter, 40000);

  cs.Enter();
  bool other = true;
  // The main thread still holds cs, so TryEnter from another thread must return false.
  std::thread([&] { other = cs.TryEnter(); }).join();
  EXPECT_FALSE(other);
  cs.Leave();
}

// Each iteration adds +2 and then −1, a net +1, so 4 threads × 10000 iterations give 40000.
TEST(Interlocked, CountsAcrossThreadsAndWraps) {
  LONG volatile value = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int j = 0; j < 10000; ++j) {
        InterlockedIncrement(&value);
        InterlockedIncrement(&value);
        InterlockedDecrement(&value);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(value, 40000);

  value = INT_MAX;
  // Incrementing INT_MAX wraps to INT_MIN and the decrement wraps back; InterlockedExchange
  // returns the previous value.
  EXPECT_EQ(InterlockedIncrement(&value), INT_MIN);
  EXPECT_EQ(InterlockedDecrement(&value), INT_MAX);
  EXPECT_EQ(InterlockedExchange(&value, 7), INT_MAX);
  EXPECT_EQ(value, 7);
}

TEST(Time, TickCountOverrideAndWrap) {
  UInt64 before = GetTickCount64();
  Sleep(20);
  EXPECT_GE(GetTickCount64() - before, 19u);

  // The override reports 2^32 + 5 ms; GetTickCount keeps only the low 32 bits, which gives 5.
  SetTickCountOverride([] { return (UInt64{1} << 32) + 5; });
  EXPECT_EQ(GetTickCount64(), (UInt64{1} << 32) + 5);
  EXPECT_EQ(GetTickCount(), 5u);  // the 32-bit count has wrapped
  // An empty function removes the override; the real count is then at least the earlier reading
  // and less than an hour past it.
  SetTickCountOverride({});
  EXPECT_GE(GetTickCount64(), before);
  EXPECT_LT(GetTickCount64() - before, 60u * 60u * 1000u);
}

TEST(ThreadIdentity, IdsAndLastErrorArePerThread) {
  EXPECT_EQ(GetCurrentThreadId(), MainThreadID);
  EXPECT_NE(MainThreadID, 0u);
  // A new thread starts with last error 0, and its SetLastError(87) leaves the main thread's 5
  // unchanged.
  SetLastError(5);
  DWORD otherId = 0, otherError = 1;
  std::thread([&] {
    otherId = GetCurrentThreadId();
    otherError = GetLastError();
    SetLastError(87);
  }).join();
  EXPECT_NE(otherId, 0u);
  EXPECT_NE(otherId, MainThreadID);
  EXPECT_EQ(otherError, 0u);
  EXPECT_EQ(GetLastError(), 5u);
}
