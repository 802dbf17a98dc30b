/*
 * Drives the account tab and the gateway address field through real key, mouse and input-method
 * events, against a fake account service that records its requests. A sign-in goes from the e-mail
 * field to a mailed code and on to the signed-in rows; failures, deletion and sign-out are
 * followed from there. The gateway tests type an address and check that it takes effect when the
 * editing ends, after a question if somebody is signed in. Replies arrive through the event loop,
 * so the tests wait for a state before they check its results.
 */
#include "base/Localized.h"
#include "settingsui/AccountTab.h"
#include "settingsui/OnlineModeSection.h"
#include "settingsui/SettingsWindow.h"
#include "AccountTestSupport.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using SettingsTest::button;
using TestSupport::waitUntil;

namespace {

// A refusal as the service words it: `message` is the text the tab is expected to show, while
// `code` goes into the body's "error" member.
FakeHttpReply failure(int status, const char* code, const QString& message)
{
    return FakeHttpReply::json(
        QJsonDocument(QJsonObject{{"error", code}, {"message", message}}).toJson(QJsonDocument::Compact), status);
}

// Finds a field by its exact accessible name, hidden ones included. That lets the code field be
// looked up before the second step shows it. Null when no name matches.
QLineEdit* field(QWidget* root, const QString& accessibleName)
{
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        if (e->accessibleName() == accessibleName)
            return e;
    return nullptr;
}

// Commits text as an input method does (full-width digits, circled numbers…).
void commit(QLineEdit* edit, const QString& text)
{
    // Key clicks would go in as key presses; this event hands the text over in one piece, with no
    // composition before it. sendEvent returns after delivery, so the caller can check the field
    // at once.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

// Matches part of a label's text, so a caller can look for an address within a longer sentence.
// isVisible() is also false when a parent is hidden, which leaves out labels on rows not shown at
// the moment.
bool shownLabel(QWidget* root, const QString& text)
{
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains(text))
            return true;
    return false;
}

// A tab on screen over its own fake world. The two field pointers are taken once and stay in use
// through both steps; buttons are looked up anew by their text each time.
struct TabRig {
    explicit TabRig(bool configured = true)
        : world(configured), context(world.context()), tab(context)
    {
        // The tab is shown and active before a test starts, because the focus checks need an
        // active window.
        tab.resize(640, 520);
        EXPECT_TRUE(SettingsTest::showActive(&tab));
        email = field(&tab, Localized::text("邮箱地址"));
        code = field(&tab, Localized::text("6 位验证码"));
    }
    // Null for a button that is missing or hidden, so the tests use it both to find a button and
    // to check that it is not offered.
    QPushButton* shown(const char* text)
    {
        QPushButton* b = button<QPushButton>(&tab, Localized::text(text));
        return b && b->isVisible() ? b : nullptr;
    }
    // Sends a code to the address typed as the operator would.
    void reachSecondStep(const QString& typed = QStringLiteral("op@example.org"))
    {
        // Waits for both conditions: the second step must be open and the request finished before
        // a test types a code. A failed ASSERT here returns from this method alone, and the
        // calling test goes on.
        QTest::keyClicks(email, typed);
        shown("发送验证码")->click();
        ASSERT_TRUE(waitUntil([&] { return tab.codeSent() && !tab.busy(); }));
    }

    // The order of these members matters: the context is made from the world and the tab from the
    // context, and they are destroyed in reverse.
    AccountWorld world;
    SettingsContext context;
    AccountTab tab;
    QLineEdit* email = nullptr;
    QLineEdit* code = nullptr;
};

} // namespace

TEST(AccountTab, SignsInWithAMailedCodeShowsTheWalletAndSignsOut)
{
    // One pass through the whole life of a sign-in, where each stage starts from the state the one
    // before it left. The counts of "refreshAccount" therefore add up: one for coming into view,
    // one for the sign-in, one for the button.
    TabRig rig;
    EXPECT_EQ(rig.world.actions.count("refreshAccount"), 1) << "coming into view refreshes the account";
    ASSERT_TRUE(rig.email && rig.code);
    EXPECT_TRUE(rig.email->hasFocus());

    QPushButton* send = rig.shown("发送验证码");
    ASSERT_TRUE(send);
    // The leading spaces stay in the field to the end of the test; trimming applies to what is
    // sent and not to what the operator sees.
    QTest::keyClicks(rig.email, QStringLiteral("  op"));
    EXPECT_FALSE(send->isEnabled()) << "no @ yet";
    // Return has to obey the same condition as the disabled button, or it would be a way round it.
    QTest::keyClick(rig.email, Qt::Key_Return);
    EXPECT_FALSE(rig.tab.busy());
    QTest::keyClicks(rig.email, QStringLiteral("@example.org  "));
    ASSERT_TRUE(send->isEnabled());
    QTest::keyClick(rig.email, Qt::Key_Return);
    // Read before anything waits for the reply, so the busy state must begin within the key press
    // itself.
    EXPECT_TRUE(rig.tab.busy());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(rig.tab.findChild<QProgressBar*>()->isVisible());
    EXPECT_TRUE(rig.email->isEnabled()) << "fields stay editable while busy";
    ASSERT_TRUE(waitUntil([&] { return rig.tab.codeSent() && !rig.tab.busy(); }));
    EXPECT_EQ(rig.world.fake.mailbox, QStringList{QStringLiteral("op@example.org")}) << "sent trimmed";
    EXPECT_EQ(rig.tab.message(),
              Localized::text("验证码已发到 %1，10 分钟内有效。没收到请看看垃圾邮件。", QStringLiteral("op@example.org")));
    EXPECT_TRUE(rig.code->hasFocus());

    QPushButton* login = rig.shown("登录");
    ASSERT_TRUE(login);
    // Spaces do not count as digits: this makes five, and the 6 typed below completes the code
    // although the field then holds "12 34 56".
    QTest::keyClicks(rig.code, QStringLiteral("12 34 5"));
    EXPECT_FALSE(login->isEnabled());
    QTest::keyClick(rig.code, Qt::Key_Return);
    EXPECT_FALSE(rig.tab.busy()) << "five digits send nothing";
    EXPECT_EQ(rig.world.fake.count("POST /v1/auth/email/verify"), 0);
    QTest::keyClicks(rig.code, QStringLiteral("6"));
    ASSERT_TRUE(login->isEnabled());
    login->click();
    ASSERT_TRUE(waitUntil([&] { return rig.world.account->user().has_value() && !rig.tab.busy(); }));
    // The service gets the bare digits and the trimmed address, not the contents of the two
    // fields.
    EXPECT_EQ(FakeAccountService::bodyOf(*rig.world.fake.last("POST /v1/auth/email/verify")).value("code").toString(),
              QStringLiteral("123456"));
    EXPECT_EQ(FakeAccountService::bodyOf(*rig.world.fake.last("POST /v1/auth/email/verify")).value("email").toString(),
              QStringLiteral("op@example.org"));
    // Success puts the form back to its first step and empties the code, so that a later sign-out
    // shows a fresh form.
    EXPECT_FALSE(rig.tab.codeSent());
    EXPECT_TRUE(rig.code->text().isEmpty());
    EXPECT_EQ(rig.world.actions.count("refreshAccount"), 2);

    // Signed in: the e-mail, the balance once the wallet is loaded, the buttons.
    rig.world.account->refresh();
    ASSERT_TRUE(waitUntil([&] { return rig.world.account->wallet().has_value(); }));
    EXPECT_TRUE(shownLabel(&rig.tab, QStringLiteral("op@example.org")));
    EXPECT_TRUE(shownLabel(&rig.tab, Localized::text("%1 分钟", 10)));
    EXPECT_TRUE(shownLabel(&rig.tab, Localized::text("登录成功。"))) << "the message stays under the signed-in rows";
    EXPECT_FALSE(rig.shown("发送验证码"));

    rig.shown("刷新")->click();
    EXPECT_EQ(rig.world.actions.count("refreshAccount"), 3);
    rig.shown("退出登录")->click();
    ASSERT_TRUE(waitUntil([&] { return !rig.world.account->user().has_value(); }));
    EXPECT_TRUE(rig.shown("发送验证码"));
    EXPECT_FALSE(rig.shown("退出登录"));
    EXPECT_EQ(rig.email->text(), QStringLiteral("  op@example.org  ")) << "the address is kept";
}

TEST(AccountTab, CodeDigitsAcceptDecimalDigitsOfAnyScriptAndRefuseOtherNumerals)
{
    // `digits` has three outcomes: the digits found, an empty string when there were none, and no
    // value when the text holds a numeral that is not a decimal digit. `complete` asks for exactly
    // six digits.
    struct Case {
        QString typed;
        std::optional<QString> digits;
        bool complete;
    } cases[] = {
        {QStringLiteral("123456"), QStringLiteral("123456"), true},
        {QStringLiteral(" 12 34\t56 "), QStringLiteral("123456"), true},
        {QString::fromUtf8("１２３４５６"), QStringLiteral("123456"), true},   // full-width, from an input method
        {QString::fromUtf8("١٢٣٤٥٦"), QStringLiteral("123456"), true},        // Arabic-Indic
        {QString::fromUtf8("12-34-56"), QStringLiteral("123456"), true},
        {QStringLiteral("12345"), QStringLiteral("12345"), false},
        {QStringLiteral("1234567"), QStringLiteral("1234567"), false},
        {QString::fromUtf8("12345①"), std::nullopt, false},   // circled digit: not a decimal digit
        {QString::fromUtf8("12345Ⅵ"), std::nullopt, false},   // Roman numeral
        {QString::fromUtf8("123456½"), std::nullopt, false},
        {QString::fromUtf8("一二三四五六"), QString(), false},   // letters, not digits
    };
    // Seven digits are all kept instead of being cut to six, so "1234567" is incomplete. "123456½"
    // is refused although six good digits come first, whereas the hyphens in "12-34-56" are just
    // dropped.
    for (const Case& c : cases) {
        EXPECT_EQ(AccountTab::codeDigits(c.typed), c.digits) << c.typed.toStdString();
        EXPECT_EQ(AccountTab::codeComplete(c.typed), c.complete) << c.typed.toStdString();
    }
}

TEST(AccountTab, FullWidthCodeSignsInAsAsciiDigitsAndAnotherNumeralIsNotSent)
{
    TabRig rig;
    rig.reachSecondStep();
    // Five digits and a circled one: a looser test for numerals would count six here and send the
    // code.
    commit(rig.code, QString::fromUtf8("12345①"));
    QTest::keyClick(rig.code, Qt::Key_Return);
    EXPECT_FALSE(rig.shown("登录")->isEnabled());
    EXPECT_EQ(rig.world.fake.count("POST /v1/auth/email/verify"), 0);

    // A commit inserts at the cursor, so the refused numeral has to go first or it would spoil the
    // next code as well.
    rig.code->clear();
    // Full-width digits with a space in the middle; the request must carry them as ASCII "123456".
    commit(rig.code, QString::fromUtf8("１２３ ４５６"));
    QTest::keyClick(rig.code, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return rig.world.account->user().has_value(); }));
    EXPECT_EQ(FakeAccountService::bodyOf(*rig.world.fake.last("POST /v1/auth/email/verify")).value("code").toString(),
              QStringLiteral("123456"));
}

TEST(AccountTab, FailedRequestsKeepTheStepAndShowTheServiceText)
{
    // Follows the error and the message separately through a refused code, a refused resend and a
    // change of address. The typed code must outlast both failures and go only with the change of
    // address.
    TabRig rig;
    rig.reachSecondStep();
    // Six digits, so the code is sent, but not the ones the service accepts; the refusal comes
    // from the service and not from the form.
    QTest::keyClicks(rig.code, QStringLiteral("654321"));
    QTest::keyClick(rig.code, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return rig.tab.errorText().has_value() && !rig.tab.busy(); }));
    EXPECT_EQ(rig.tab.errorText(), QStringLiteral("验证码不对或已过期"));
    EXPECT_TRUE(shownLabel(&rig.tab, QStringLiteral("验证码不对或已过期")));
    EXPECT_TRUE(rig.tab.codeSent());
    EXPECT_EQ(rig.code->text(), QStringLiteral("654321"));
    EXPECT_TRUE(rig.tab.message().has_value()) << "verify clears only the error";

    // Scripted for a single request: the first code was already mailed by the ordinary reply, and
    // this refuses the resend.
    rig.world.fake.script("POST /v1/auth/email/start", failure(429, "rate_limited", QStringLiteral("太频繁了")), 1);
    rig.shown("重新发送")->click();
    EXPECT_FALSE(rig.tab.errorText().has_value()) << "a new send clears the old error at once";
    EXPECT_FALSE(rig.tab.message().has_value());
    ASSERT_TRUE(waitUntil([&] { return !rig.tab.busy(); }));
    EXPECT_EQ(rig.tab.errorText(), QStringLiteral("太频繁了"));
    EXPECT_TRUE(rig.tab.codeSent()) << "a failed resend stays at the second step";
    EXPECT_EQ(rig.code->text(), QStringLiteral("654321"));

    // Back to the first step with the address still there to be corrected, and the focus on it.
    rig.shown("换个邮箱")->click();
    EXPECT_FALSE(rig.tab.codeSent());
    EXPECT_TRUE(rig.code->text().isEmpty());
    EXPECT_EQ(rig.email->text(), QStringLiteral("op@example.org"));
    EXPECT_TRUE(rig.email->hasFocus());
}

TEST(AccountTab, DeletionAsksFirstAndAFailureKeepsTheAccount)
{
    // Three rounds on one tab: cancelled, refused by the service, and carried out. The account
    // must remain through the first two.
    TabRig rig;
    ASSERT_TRUE(rig.world.signIn());
    // The click returns while the box is still open, so the box can be fetched straight away and
    // answered by the test.
    auto confirm = [&] {
        rig.shown("删除账户…")->click();
        QMessageBox* box = rig.tab.findChild<QMessageBox*>();
        EXPECT_TRUE(box && box->isVisible());
        return box;
    };

    QMessageBox* box = confirm();
    ASSERT_TRUE(box);
    box->button(QMessageBox::Cancel)->click();
    // findChild takes the first box it meets. One already answered but still waiting for its
    // deletion could be mistaken for the next, so it is cleared away between rounds.
    SettingsTest::flushDeletes();
    EXPECT_EQ(rig.world.fake.count("DELETE /v1/me"), 0);

    // Covers one request, so the confirmation after it gets the service's normal answer and the
    // deletion goes through.
    rig.world.fake.script("DELETE /v1/me", failure(500, "oops", QStringLiteral("删除失败")), 1);
    box = confirm();
    button<QPushButton>(box, Localized::text("删除账户和剩余时长"))->click();
    ASSERT_TRUE(waitUntil([&] { return rig.tab.errorText().has_value(); }));
    EXPECT_EQ(rig.tab.errorText(), QStringLiteral("删除失败"));
    EXPECT_TRUE(rig.world.account->user().has_value());
    SettingsTest::flushDeletes();

    box = confirm();
    button<QPushButton>(box, Localized::text("删除账户和剩余时长"))->click();
    ASSERT_TRUE(waitUntil([&] { return !rig.world.account->user().has_value(); }));
    EXPECT_EQ(rig.tab.message(), Localized::text("账户已删除。"));
    EXPECT_EQ(rig.tab.errorText(), QStringLiteral("删除失败")) << "deletion does not clear the error";
    EXPECT_TRUE(rig.shown("发送验证码"));
}

// Typed letter by letter into the visible, focused field: the address is
// stored when the editing ends (Return), and until then the field stays in
// view and nothing is asked of a half-typed host.
TEST(AccountTab, GatewayFieldOfAnUnconfiguredBuildOpensTheSignInForm)
{
    // With no service configured the tab shows an address field in place of the sign-in form.
    TabRig rig(false);
    // The field is picked by being visible, since the e-mail and code fields exist too but are
    // hidden at this point.
    QLineEdit* gateway = nullptr;
    for (QLineEdit* e : rig.tab.findChildren<QLineEdit*>())
        if (e->isVisible())
            gateway = e;
    ASSERT_TRUE(gateway);
    EXPECT_FALSE(rig.shown("发送验证码"));
    gateway->setFocus();
    ASSERT_TRUE(gateway->hasFocus());

    QTest::keyClicks(gateway, QStringLiteral("   "));
    QTest::keyClick(gateway, Qt::Key_Return);
    EXPECT_FALSE(rig.shown("发送验证码")) << "spaces form no address";
    gateway->clear();
    // The fake service's own address, so the sign-in at the end can work only if the typed address
    // is really used.
    const QString address = rig.world.fake.url().toString();
    for (const QChar c : address) {
        QTest::keyClicks(gateway, QString(c));
        ASSERT_TRUE(gateway->isVisible() && gateway->hasFocus()) << "after " << gateway->text().toStdString();
        EXPECT_TRUE(rig.world.settings->cloudCustomURL().trimmed().isEmpty()) << "not stored while typing";
    }
    EXPECT_EQ(gateway->text(), address);
    EXPECT_FALSE(rig.shown("发送验证码"));
    QTest::keyClick(gateway, Qt::Key_Return);
    EXPECT_EQ(rig.world.settings->cloudCustomURL(), address) << "stored when the editing ends";
    ASSERT_TRUE(rig.shown("发送验证码"));
    EXPECT_TRUE(shownLabel(&rig.tab, rig.world.fake.url().host()));
    EXPECT_FALSE(rig.shown("改用正式服务器")) << "the build names no service to go back to";
    // Storing the address contacts nobody; the first request comes when a code is asked for.
    EXPECT_TRUE(rig.world.fake.server.requests().isEmpty());

    // Signing in through the same form shows that the new address took effect without the tab
    // being built again.
    rig.reachSecondStep();
    EXPECT_EQ(rig.world.fake.mailbox.size(), 1);
}

// Signed in, the operator types another gateway into the translation tab's
// field: nothing reaches any host and the sign-in holds while typing; at the
// end of the editing the change is asked for (取消 the default), cancelling
// puts the address back, confirming signs out.
TEST(GatewayField, SignedInAnotherAddressAsksBeforeSigningOut)
{
    // The section stands in a plain window here, without the tabs around it, so that the focus can
    // be moved to a neighbour on purpose.
    AccountWorld world;
    ASSERT_TRUE(world.signIn());
    world.settings->setOnlineMode(true);
    SettingsContext context = world.context();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* mode = new OnlineModeSection(context);
    layout->addWidget(mode);
    auto* other = new QLineEdit;   // where the focus goes next
    layout->addWidget(other);
    window.resize(640, 720);
    ASSERT_TRUE(SettingsTest::showActive(&window));
    // The address field is among the advanced options and cannot take the focus until they are
    // opened.
    button<QToolButton>(mode, Localized::text("高级"))->click();
    QLineEdit* gateway = mode->gatewayField();
    ASSERT_TRUE(gateway->isVisible());
    // A second service with its own address and its own record of requests, to tell which host was
    // contacted.
    FakeAccountService elsewhere;
    // Signing in may already have left requests with the first service, so later checks compare
    // with this number and not with zero.
    const int requestsBefore = int(world.fake.server.requests().size());

    // Empties the field first, as key clicks add to what is there, then checks after each
    // character that the field keeps the focus and the sign-in holds. The stored address must
    // still be empty at the end, since the editing has not ended.
    auto typeAddress = [&] {
        gateway->setFocus();
        gateway->selectAll();
        QTest::keyClick(gateway, Qt::Key_Backspace);
        for (const QChar c : elsewhere.url().toString()) {
            QTest::keyClicks(gateway, QString(c));
            ASSERT_TRUE(gateway->isVisible() && gateway->hasFocus());
            EXPECT_TRUE(world.account->isSignedIn()) << "after " << gateway->text().toStdString();
        }
        EXPECT_TRUE(world.settings->cloudCustomURL().isEmpty());
    };
    // Polls for the box, so it may open later than the event that ended the editing. Null if none
    // turned up, which the callers check.
    auto question = [&]() -> QMessageBox* {
        QMessageBox* box = nullptr;
        waitUntil([&] {
            box = window.findChild<QMessageBox*>();
            return box && box->isVisible();
        });
        return box;
    };

    typeAddress();
    QTest::keyClick(gateway, Qt::Key_Return);
    QMessageBox* box = question();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), Localized::text("更换账号服务地址会退出当前登录"));
    ASSERT_TRUE(box->defaultButton());
    EXPECT_EQ(box->defaultButton()->text(), Localized::text("取消"));
    // Return goes to the box and presses its default button, so a hasty second Return cancels and
    // does not sign the operator out.
    QTest::keyClick(box, Qt::Key_Return);   // the default
    SettingsTest::flushDeletes();
    EXPECT_TRUE(gateway->text().isEmpty()) << "cancelling puts the stored address back";
    EXPECT_TRUE(world.settings->cloudCustomURL().isEmpty());
    EXPECT_TRUE(world.account->isSignedIn());

    // Leaving the field ends the editing too.
    typeAddress();
    // No Return this time: moving the focus is what ends the editing and brings up the question.
    other->setFocus();
    box = question();
    ASSERT_TRUE(box);
    button<QPushButton>(box, Localized::text("更换并退出登录"))->click();
    SettingsTest::flushDeletes();
    EXPECT_EQ(world.settings->cloudCustomURL(), elsewhere.url().toString());
    EXPECT_FALSE(world.account->isSignedIn());
    EXPECT_TRUE(elsewhere.server.requests().isEmpty()) << "no token went to the new host";
    EXPECT_EQ(int(world.fake.server.requests().size()), requestsBefore) << "nothing was asked while typing";
}

namespace {

// Asks a window to close the way the window manager does for its close
// button: the WM_DELETE_WINDOW message of the X protocols. False without X.
bool closeAsTheWindowManagerDoes(QWidget* window)
{
    // Null on a platform other than X11, where there is no such message to send.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    // Asks the server for the number of a name, creating it if it does not exist yet, and waits
    // for the answer. The reply is allocated by xcb and belongs to the caller; free() accepts the
    // null of a failed request.
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    // Zeroed first, so the data words not set below go out as zero.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // The data is read as 32-bit words: the first names the protocol, the second is a time stamp.
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, which is this process.
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // xcb collects requests in a buffer; without the flush the message could stay there while the
    // test waits for its effect. True tells that the message was sent, not that the window has
    // closed: Qt handles it when events are next processed.
    xcb_flush(connection);
    return true;
}

} // namespace

// Signed in, the operator types another gateway address into the settings
// window and closes the window before the editing ended: the question comes
// while the window stays, and the window goes once it is answered, with the
// answer applied (confirmed: stored and signed out; cancelled: nothing).
TEST(XvfbGatewayField, ClosingTheWindowWithAnAddressPendingAsksFirst)
{
    // Each answer gets its own world and window, since confirming changes the stored address and
    // the sign-in for good.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        AccountWorld world;
        ASSERT_TRUE(world.signIn());
        world.settings->setOnlineMode(true);
        // The window is expected to delete itself once it is closed. The guarded pointer then
        // turns null, which the checks below rely on.
        QPointer<SettingsWindow> window = new SettingsWindow(world.context());
        ASSERT_TRUE(SettingsTest::showActive(window));
        QTabBar* bar = window->tabs()->tabBar();
        // The value of the enumerator serves as the index of the tab.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(int(SettingsTab::translation)).center());
        ASSERT_EQ(window->tab(), SettingsTab::translation);
        auto* mode = window->findChild<OnlineModeSection*>();
        ASSERT_TRUE(mode);
        QToolButton* advanced = button<QToolButton>(mode, Localized::text("高级"));
        ASSERT_TRUE(advanced);
        QTest::mouseClick(advanced, Qt::LeftButton);
        QLineEdit* gateway = mode->gatewayField();
        ASSERT_TRUE(waitUntil([&] { return gateway->isVisible(); }));
        QTest::mouseClick(gateway, Qt::LeftButton);
        ASSERT_TRUE(gateway->hasFocus());
        FakeAccountService elsewhere;
        const QString address = elsewhere.url().toString();
        // No Return and no change of focus afterwards: the address is still pending when the close
        // message arrives.
        QTest::keyClicks(gateway, address);

        // The skip leaves the test at once, loop included, so the window has to be deleted here.
        if (!closeAsTheWindowManagerDoes(window)) {
            delete window.data();
            GTEST_SKIP() << "not on an X server";
        }
        QMessageBox* box = nullptr;
        // Both outcomes can end up here: a question, or a window that closed without one. The
        // window is therefore checked before it is searched, and the failure text says which of
        // the two it was.
        ASSERT_TRUE(waitUntil([&] {
            SettingsTest::flushDeletes();   // a window that went is gone, as in the program's own loop
            box = window ? window->findChild<QMessageBox*>() : nullptr;
            return box && box->isVisible();
        })) << (window && window->isVisible() ? "no question" : "the window went without asking");
        EXPECT_EQ(box->text(), Localized::text("更换账号服务地址会退出当前登录"));
        EXPECT_TRUE(window->isVisible());
        // The attempt to close must not count as consent: address and sign-in stay as they were
        // until a button is pressed.
        EXPECT_TRUE(world.settings->cloudCustomURL().isEmpty()) << "nothing taken before the answer";
        EXPECT_TRUE(world.account->isSignedIn());

        QTest::mouseClick(button<QPushButton>(box, Localized::text(confirm ? "更换并退出登录" : "取消")),
                          Qt::LeftButton);
        // Hidden or already deleted both count as gone; the flush after it carries out a deletion
        // still waiting.
        ASSERT_TRUE(waitUntil([&] { return !window || !window->isVisible(); })) << "the window goes once answered";
        SettingsTest::flushDeletes();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(world.settings->cloudCustomURL(), confirm ? address : QString());
        EXPECT_EQ(world.account->isSignedIn(), !confirm);
        // Does nothing when the window has gone as expected, and cleans up if the check above
        // failed.
        delete window.data();
    }
}

// Spaces typed through an input method (ideographic, no-break, em) are
// trimmed like ASCII ones before the address is sent and shown.
TEST(AccountTab, TheAddressIsSentWithoutUnicodeSpacesAtItsEnds)
{
    // Three spaces outside ASCII: U+3000, U+00A0 and U+2003. Each gets a new rig, so the mailbox
    // holds one address per round.
    for (const QString& space : {QStringLiteral("\u3000"), QStringLiteral("\u00A0"), QStringLiteral("\u2003")}) {
        TabRig rig;
        ASSERT_TRUE(rig.email->hasFocus());
        // One space in front and two behind, so trimming a single character would not be enough.
        SettingsTest::type(rig.email, space + QStringLiteral("op@example.org") + space + space);
        QTest::keyClick(rig.email, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return rig.tab.codeSent() && !rig.tab.busy(); }));
        EXPECT_EQ(rig.world.fake.mailbox, QStringList{QStringLiteral("op@example.org")}) << int(space.at(0).unicode());
        // The label is searched for the address right after the sentence's own space; an untrimmed
        // one would put another character between them.
        EXPECT_TRUE(shownLabel(&rig.tab, QStringLiteral("验证码已发到 op@example.org")));
    }
}
