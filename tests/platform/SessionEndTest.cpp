#include "platform/ui/SessionEnd.h"
#include "support/Testing.h"

#include <QCoreApplication>

#include <csignal>

namespace norvel {

// The end of the session comes once to the event loop, however many signals follow it while the program closes:
// a repeated signal must neither end the program before its close has run nor start the close again.
TEST(SessionEnd, TellsTheEventLoopOnceAndSurvivesRepeatedSignals) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const TSessionEnd sessionEnd;
            int endings = 0;
            QObject::connect(&sessionEnd, &TSessionEnd::Ending, [&] { ++endings; });
            for (const int number : {SIGTERM, SIGTERM, SIGHUP, SIGHUP, SIGINT, SIGTERM})
                std::raise(number);
            if (!WaitUntil([&] { return endings > 0; }))
                std::exit(2);
            QCoreApplication::processEvents();
            std::raise(SIGTERM);
            QCoreApplication::processEvents();
            std::exit(endings == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace norvel
