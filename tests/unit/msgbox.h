// Answers the message boxes that the code under test shows on the test's own
// thread, and records what each box said.
//
// Usage:
//   MessageBoxAnswerer boxes({IDCANCEL});      // hook installed from here on
//   int result = CodeThatShowsABox();          // the box is answered in-thread
//   ASSERT_EQ(1u, boxes.Seen().size());
//   EXPECT_EQ("Install", boxes.Seen()[0].caption);
//   EXPECT_EQ(BoxIcon::Error, boxes.Seen()[0].icon);
//
// A WH_CBT hook on the calling thread sees each message box as it is
// activated, reads its caption, text, buttons and icon, and posts the press
// of the next queued answer (or IDOK once the queue is empty). Each box is
// answered once. Only message boxes are touched: a #32770 window whose
// children are statics and buttons with the ids IDOK..IDCONTINUE; the
// installer's own dialogs are left alone. Nothing sleeps or waits: the box's
// own modal loop takes the posted press. One answerer per thread at a time;
// the hook goes when the answerer does.
#ifndef TESTS_MSGBOX_H
#define TESTS_MSGBOX_H

#include <windows.h>
#include <initializer_list>
#include <string>
#include <vector>

enum class BoxIcon { None, Error, Information, Warning, Question, Unknown };

struct BoxRecord {
    std::string caption;
    std::string text;           // the message: the Static with id 65535
    std::vector<int> buttons;   // ids of the buttons present, ascending
    BoxIcon icon = BoxIcon::None;
    HWND owner = nullptr;       // GetWindow(box, GW_OWNER)
    int pressed = 0;            // the id the answerer pressed
};

class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::initializer_list<int> answers = {});
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer &) = delete;
    MessageBoxAnswerer &operator=(const MessageBoxAnswerer &) = delete;

    // Queues the button for the next box not yet answered.
    void Answer(int button);
    // Forgets the boxes seen and the answers not yet given; queues these.
    void Reset(std::initializer_list<int> answers = {});
    // Every box seen so far, in the order they appeared.
    const std::vector<BoxRecord> &Seen() const { return seen_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    void OnActivate(HWND box);

    HHOOK hook_ = nullptr;
    std::vector<int> answers_;
    size_t nextAnswer_ = 0;
    std::vector<BoxRecord> seen_;
};

const char *BoxIconName(BoxIcon icon);

#endif
