/*
 * Checks how objects attached to a window's messages are called, in which order, and how they
 * combine with the window's own handling. Client objects and the Form write to one shared log, and
 * the tests compare that log with the expected sequence. Moves reach the form as Qt events, while
 * scroll messages are sent through SendWindowMessage. Tests that attach a client detach it again
 * before it goes out of scope.
 */
#include "AppErrors.h"
#include "OrvError.h"
#include "TestSupport.h"
#include "WindowSubclass.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMoveEvent>
#include <QStringList>
#include <QWidget>

namespace {

// Shared by the clients and the form, so the order of its entries is the order of the calls.
QStringList gLog;

class Client : public ISubclass {
public:
    Client(QString name, EMsgResponse response, int32_t result = 0)
        : name_(std::move(name)), response_(response), result_(result) {}
    EMsgResponse MsgResponse() const override { return response_; }
    void setMsgResponse(EMsgResponse response) override { response_ = response; }
    int32_t WindowProc(QWidget*, int32_t iMsg, intptr_t, intptr_t) override {
        // Logs the message number twice, once as passed in and once from CurrentMessage(), to show
        // that the two agree while a handler runs.
        gLog << QStringLiteral("%1 %2 current %3").arg(name_).arg(iMsg).arg(CurrentMessage());
        return result_;
    }

private:
    QString name_;
    EMsgResponse response_;
    int32_t result_;
};

// A form that records its own handling of being moved.
class Form : public QWidget {
public:
    // What the window system sends when the form is moved.
    void moveTo(int x, int y) {
        QMoveEvent event(QPoint(x, y), pos());
        // sendEvent delivers the event before it returns, so the log is complete right after
        // moveTo. The widget's real position is not changed.
        QCoreApplication::sendEvent(this, &event);
    }

protected:
    void moveEvent(QMoveEvent*) override { gLog << QStringLiteral("form moved"); }
};

// Every test gets a new form and an empty log. The form is a fixture member and outlives the
// clients, which are locals of the test body.
class WindowSubclassTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    Form form;
};

}  // namespace

TEST_F(WindowSubclassTest, AttachingTheSameObjectTwiceForOneMessageFails) {
    Client grid("grid", emrPreprocess);
    AttachMessage(&grid, &form, WindowMessage::WindowPosChanging);
    // The combination of object, window and message must be unique. The refused call leaves the
    // first attachment in place, so the count stays 1.
    EXPECT_ORV_ERROR(AttachMessage(&grid, &form, WindowMessage::WindowPosChanging), kAppErrorBase + 13082,
                     "Message already handled by another class");
    EXPECT_EQ(SubclassCount(&form), 1);
    AttachMessage(&grid, &form, WindowMessage::VScroll);
    // SubclassCount counts attachments, not objects: one object on two messages makes 2, while
    // MessageClientCount looks at a single message.
    EXPECT_EQ(SubclassCount(&form), 2);
    EXPECT_EQ(MessageClientCount(&form, WindowMessage::WindowPosChanging), 1);
    DetachMessage(&grid, &form, WindowMessage::WindowPosChanging);
    DetachMessage(&grid, &form, WindowMessage::VScroll);
    EXPECT_EQ(SubclassCount(&form), 0);
}

TEST_F(WindowSubclassTest, AttachingToNoWindowFails) {
    Client grid("grid", emrPreprocess);
    // Attaching to a null window is an error, whereas detaching from one is silently ignored, as a
    // later test shows.
    EXPECT_ORV_ERROR(AttachMessage(&grid, nullptr, WindowMessage::WindowPosChanging), kAppErrorBase + 13083,
                     "Invalid window");
}

TEST_F(WindowSubclassTest, TwoGridsOnOneFormRunAroundTheFormsOwnHandling) {
    Client first("first", emrPreprocess, 0);
    Client second("second", emrPreprocess, 7);
    AttachMessage(&first, &form, WindowMessage::WindowPosChanging);
    AttachMessage(&second, &form, WindowMessage::WindowPosChanging);
    form.moveTo(30, 40);
    // The newest attachment runs first. The form's handling comes just ahead of the first attached
    // object, because that object answers emrPreprocess; the same answer from the second does not
    // move the form ahead of it.
    EXPECT_EQ(gLog, (QStringList{"second 70 current 70", "form moved", "first 70 current 70"}));
    DetachMessage(&first, &form, WindowMessage::WindowPosChanging);
    DetachMessage(&second, &form, WindowMessage::WindowPosChanging);
}

TEST_F(WindowSubclassTest, ResponseOfTheLowestObjectDecidesWhenTheWindowRuns) {
    Client post("post", emrPostProcess);
    AttachMessage(&post, &form, WindowMessage::WindowPosChanging);
    form.moveTo(10, 10);
    EXPECT_EQ(gLog, (QStringList{"post 70 current 70", "form moved"}));

    gLog.clear();
    // The response is changed while the object is attached, and the next message already follows
    // it, so no new attachment is needed.
    post.setMsgResponse(emrConsume);
    form.moveTo(20, 20);
    EXPECT_EQ(gLog, QStringList{"post 70 current 70"});  // the form never sees it
    DetachMessage(&post, &form, WindowMessage::WindowPosChanging);

    gLog.clear();
    form.moveTo(30, 30);
    EXPECT_EQ(gLog, QStringList{"form moved"});
}

TEST_F(WindowSubclassTest, MessagesWithoutAnEventReachTheirObjectsNewestFirst) {
    Client a("a", emrConsume, 1), b("b", emrPostProcess, 2), c("c", emrPostProcess, 3);
    for (Client* client : {&a, &b, &c}) AttachMessage(client, &form, WindowMessage::VScroll);
    // All three objects run although "a" consumes the message. "a" runs last, and its 1 is
    // returned instead of the 2 or 3 of the others.
    EXPECT_EQ(SendWindowMessage(&form, WindowMessage::VScroll, 1, 0), 1);  // the first attached object's result
    EXPECT_EQ(gLog, (QStringList{"c 277 current 277", "b 277 current 277", "a 277 current 277"}));

    gLog.clear();
    // Removing the middle object must leave the newer and the older one linked, still in
    // newest-first order.
    DetachMessage(&b, &form, WindowMessage::VScroll);  // the middle one
    SendWindowMessage(&form, WindowMessage::VScroll, 1, 0);
    EXPECT_EQ(gLog, (QStringList{"c 277 current 277", "a 277 current 277"}));
    // Nothing is attached for HScroll, so the result is 0.
    EXPECT_EQ(SendWindowMessage(&form, WindowMessage::HScroll, 1, 0), 0);
    DetachMessage(&a, &form, WindowMessage::VScroll);
    DetachMessage(&c, &form, WindowMessage::VScroll);
}

TEST_F(WindowSubclassTest, DetachingWhatIsNotAttachedDoesNothing) {
    Client grid("grid", emrPreprocess);
    Client other("other", emrPreprocess);
    DetachMessage(&grid, &form, WindowMessage::WindowPosChanging);
    DetachMessage(&grid, nullptr, WindowMessage::WindowPosChanging);
    AttachMessage(&grid, &form, WindowMessage::WindowPosChanging);
    // A detach must name the object that was attached; another object on the same window and
    // message leaves the attachment alone.
    DetachMessage(&other, &form, WindowMessage::WindowPosChanging);
    EXPECT_EQ(SubclassCount(&form), 1);
    DetachMessage(&grid, &form, WindowMessage::WindowPosChanging);
    EXPECT_EQ(SubclassCount(&form), 0);
    // With the last attachment gone there is no earlier handler to call and the result is 0, while
    // the form still receives its own events.
    EXPECT_EQ(CallOldWindowProc(&form, WindowMessage::WindowPosChanging, 0, 0), 0);
    form.moveTo(5, 5);
    EXPECT_EQ(gLog, QStringList{"form moved"});
}
