// SIGTERM, SIGINT and SIGHUP reach the program's end through the event loop: never from
// inside the handler, once however many arrive, and the window's close as its close box
// (a refused close is asked again by the next signal). The previous handlers come back.
#include "platform/signalende.h"
#include "tests/support/testhilfen.h"

#include <QCloseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// The handler in force for a signal.
void (*handlerVon(int signal))(int)
{
    struct sigaction a {};
    ::sigaction(signal, nullptr, &a);
    return a.sa_handler;
}

class Probefenster : public QWidget {
public:
    int ablehnen = 0; // close requests still to refuse
    int anfragen = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++anfragen;
        if (ablehnen > 0) {
            --ablehnen;
            e->ignore();
            return;
        }
        QWidget::closeEvent(e);
    }
};

class SignalEndeTest : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(SignalEndeTest, ImEreignisUndNurEinmal)
{
    const int signal = GetParam();
    // What was in force before comes back afterwards.
    void (*vorher)(int) = std::signal(signal, SIG_IGN);
    {
        QList<int> aufrufe;
        SignalEnde::Waechter w([&](int s) { aufrufe.append(s); });
        ::kill(::getpid(), signal);
        // The handler returned: nothing of the end has run yet.
        EXPECT_TRUE(aufrufe.isEmpty());
        ASSERT_TRUE(TestHilfen::warteBis([&] { return !aufrufe.isEmpty(); }));
        EXPECT_EQ(aufrufe, QList<int>{signal});
        // A second signal while the end runs does not start it again.
        ::kill(::getpid(), signal);
        QTest::qWait(50);
        EXPECT_EQ(aufrufe, QList<int>{signal});
    }
    EXPECT_EQ(handlerVon(signal), SIG_IGN);
    std::signal(signal, vorher);
}

INSTANTIATE_TEST_SUITE_P(Signale, SignalEndeTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(SignalEnde, FensterWieSchliessknopfUndAbgelehntWiederholt)
{
    Probefenster f;
    f.ablehnen = 1;
    f.show();
    SignalEnde::Waechter w(&f);
    ::kill(::getpid(), SIGTERM);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return f.anfragen == 1; }));
    EXPECT_TRUE(f.isVisible());
    // Refused (an installation under way): the next signal asks again, and it closes.
    ::kill(::getpid(), SIGHUP);
    ASSERT_TRUE(TestHilfen::warteBis([&] { return f.anfragen == 2; }));
    EXPECT_FALSE(f.isVisible());
    ::kill(::getpid(), SIGINT);
    QTest::qWait(50);
    EXPECT_EQ(f.anfragen, 2);
}
