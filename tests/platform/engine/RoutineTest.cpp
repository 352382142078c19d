/*
 * Tests coroutines and delayed calls that belong to a component. Worker's routines note their
 * progress in `steps`, and the tests advance the engine a counted number of frames and look at
 * what has been reached. One frame is 1/60 s, so most waits are judged with frames to spare on
 * either side. Stopping, destruction, errors, time scale and trace output are covered, for
 * routines and named calls alike where both apply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {
class Worker : public Component {
public:
    std::vector<std::string> steps;

    Routine Seconds(float s) {
        steps.push_back("begin");
        co_await Wait::Seconds(s);
        steps.push_back("end");
    }
    Routine RealSeconds(float s) {
        co_await Wait::RealSeconds(s);
        steps.push_back("real");
    }
    Routine Frames() {
        steps.push_back("f0");
        co_await Wait::NextFrame();
        steps.push_back("f1");
        co_await Wait::NextFrame();
        steps.push_back("f2");
    }
    // The flag is held by reference, so the caller's variable must live as long as the routine
    // waits on it.
    Routine UntilFlag(const bool& flag) {
        co_await Wait::Until([&flag] { return flag; });
        steps.push_back("flag");
    }
    Routine AfterOther(RoutineId other) {
        co_await Wait::Finished(other);
        steps.push_back("after");
    }
    // The wait inside the loop is what hands control back; without it StartRoutine would never
    // return.
    Routine Forever() {
        while (true) {
            steps.push_back("tick");
            co_await Wait::NextFrame();
        }
    }
    // Waits first, so the error is raised while a frame resumes the routine and not inside
    // StartRoutine.
    Routine Throws() {
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    }
    // Works only when started under the name "Self", since it stops itself by that name.
    Routine StopsItself() {
        co_await Wait::NextFrame();
        StopRoutine("Self");
        co_await Wait::NextFrame();
    }
};
SNIPER_COMPONENT(Worker)

class RoutineTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(Time::kFixedStep);
    }
    Engine engine;
    // Members are initialised in the order they are declared, so the engine exists before this
    // object is created in it.
    Worker* w = GameObject::Create("W")->AddComponent<Worker>();
};

TEST_F(RoutineTest, RunsToFirstWaitImmediately) {
    w->StartRoutine("S", w->Seconds(1));
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
}

// One row: after `frames` frames at this scale, whether the half-second game wait and the
// half-second real wait should be over.
struct ScaleCase {
    float timeScale;
    int frames;
    bool gameDone;
    bool realDone;
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, GameWaitsFollowTimeScaleRealWaitsDoNot) {
    const ScaleCase c = GetParam();
    Time::SetTimeScale(c.timeScale);
    w->StartRoutine("S", w->Seconds(0.5f));
    w->StartRoutine("R", w->RealSeconds(0.5f));
    Frames(c.frames);
    // Comparing the count with 1 also rejects a routine that finished twice.
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "end") == 1, c.gameDone);
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "real") == 1, c.realDone);
}

// At scale 1, 29 frames are 0.483 s and 31 are 0.517 s, one frame either side of the limit. At
// scale 0.5, 31 frames give only 0.258 s of game time, and 61 give 0.508 s. At scale 0 game time
// stands still even after 600 frames, or 10 real seconds.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1, 29, false, false}, ScaleCase{1, 31, true, true},
                                           ScaleCase{0, 600, false, true}, ScaleCase{0.5f, 31, false, true},
                                           ScaleCase{0.5f, 61, true, true}));

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    w->StartRoutine("F", w->Frames());
    EXPECT_EQ(w->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(w->steps.size(), 2u);
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"f0", "f1", "f2"}));
    // The routine ends in the same frame as its last step; no extra frame is needed to clear it.
    EXPECT_FALSE(w->IsRoutineRunning("F"));
}

TEST_F(RoutineTest, UntilAndFinishedWaits) {
    bool flag = false;
    w->StartRoutine("U", w->UntilFlag(flag));
    RoutineId other = w->StartRoutine("S", w->Seconds(0.1f));
    w->StartRoutine("A", w->AfterOther(other));
    Frames(3);
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "flag"), 0);
    flag = true;
    // Thirteen frames in total are about 0.217 s, enough for the 0.1 s routine to end and for the
    // one waiting on it to go on.
    Frames(10);
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "flag"), 1);
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "after"), 1);
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatRoutine) {
    w->StartRoutine("A", w->Forever());
    w->StartRoutine("B", w->Seconds(0.05f));
    w->StopRoutine("A");
    Frames(5);
    // The single tick comes from the start itself, which runs up to the first wait before the
    // stop.
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "tick"), 1);
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "end"), 1);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentOrInactiveObject) {
    w->StartRoutine("A", w->Forever());
    Frames(2);
    w->gameObject()->SetActive(false);
    // Three ticks so far, one at the start and one for each frame. The number must not grow while
    // the object is inactive.
    size_t ticks = w->steps.size();
    Frames(3);
    EXPECT_EQ(w->steps.size(), ticks);
    w->gameObject()->SetActive(true);
    EXPECT_FALSE(w->IsRoutineRunning("A")) << "reactivating does not resume a stopped routine";

    Worker* other = GameObject::Create("O")->AddComponent<Worker>();
    other->StartRoutine("A", other->Forever());
    GameObject::Destroy(other->gameObject());
    Frames(3);
    // Counts routines over the whole engine, so it covers the deactivated worker as well as the
    // destroyed one.
    EXPECT_EQ(engine.routines.RoutineCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAWarning) {
    LogCapture log;
    w->StartRoutine("T", w->Throws());
    Frames(2);
    EXPECT_FALSE(w->IsRoutineRunning("T"));
    EXPECT_TRUE(log.Contains("Routine 'T' of W ended with an error: boom"));
}

TEST_F(RoutineTest, TraceLogsOneLinePerStartAndStop) {
    LogCapture log;
    w->StartRoutine("Quiet", w->Frames());
    Frames(3);
    EXPECT_TRUE(log.all.empty()) << "off unless asked for";

    engine.routines.SetTrace(true);
    // The instance number is read from the object, because it depends on what was created before.
    const std::string who = "'W' #" + std::to_string(w->gameObject()->InstanceId()) + " Worker ";
    w->StartRoutine("Self", w->StopsItself());  // stopped from inside while it runs: one stop line
    w->StartRoutine(w->Frames());               // ends by itself
    Frames(1);
    w->StartRoutine("Forever", w->Forever());
    GameObject::Destroy(w->gameObject());  // ends with its component
    Frames(3);
    // Three frames have passed, so the starts are at 3/60 = 0.050 s. "Self" stops in the fourth
    // frame, at 0.067, and "Forever" starts after it at the same time. In the fifth, at 0.083, the
    // unnamed routine reaches its end during the frame, and "Forever" goes when the object is
    // destroyed at the end of it.
    EXPECT_EQ(log.all, (std::vector<std::string>{
                           "routine 0.050 " + who + "start Self",
                           "routine 0.050 " + who + "start (unnamed)",
                           "routine 0.067 " + who + "stop Self",
                           "routine 0.067 " + who + "start Forever",
                           "routine 0.083 " + who + "stop (unnamed)",
                           "routine 0.083 " + who + "stop Forever",
                       }));
}

TEST_F(RoutineTest, DelayedCallsFireOnceAndCancelByName) {
    int fired = 0, cancelled = 0;
    w->Invoke("Fire", 0.1f, [&] { ++fired; });
    w->Invoke("Cancelled", 0.1f, [&] { ++cancelled; });
    EXPECT_TRUE(w->IsInvoking("Cancelled"));
    w->CancelInvoke("Cancelled");
    EXPECT_FALSE(w->IsInvoking("Cancelled"));
    Frames(20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(RoutineTest, CancelAndRescheduleKeepsOnlyTheLatest) {
    std::vector<int> calls;
    w->Invoke("Load", 0.5f, [&] { calls.push_back(1); });
    Frames(10);
    w->CancelInvoke("Load");
    w->Invoke("Load", 0.5f, [&] { calls.push_back(2); });
    // Seventy frames in all, far beyond the 30 or so at which the first call would have fired.
    // Only the second may appear.
    Frames(60);
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(RoutineTest, DelayedCallsOnGameTimeWaitWhileTimeScaleIsZero) {
    int game = 0, real = 0;
    Time::SetTimeScale(0);
    w->Invoke("G", 0.1f, [&] { ++game; });
    // The last argument puts this call on real time, so it fires while the time scale is zero.
    w->Invoke(
        "R", 0.1f, [&] { ++real; }, true);
    Frames(30);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    // The call on game time was held, not dropped, and fires once time runs again.
    Frames(30);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, DelayedCallsOfADestroyedComponentNeverFire) {
    int fired = 0;
    w->Invoke("X", 0.1f, [&] { ++fired; });
    // The object goes at the end of the first frame, well before the 0.1 s delay, about six
    // frames, is over.
    GameObject::Destroy(w->gameObject());
    Frames(30);
    EXPECT_EQ(fired, 0);
}
}  // namespace
