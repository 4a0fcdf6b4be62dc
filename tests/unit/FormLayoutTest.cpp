// The stored layout: the executable's own rows are whole, and malformed text is named by
// row and field.
#include "app/ControlIds.h"
#include "app/MainWindow.h"
#include "window/FormLayout.h"

#include "Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// What a change to the stored layout must keep: every control on the window, one tab stop
// each for the focusable ones in an unbroken order, and every event naming a handler the
// window has. Where each control sits is checked on the real window (WindowTest).
TEST(FormLayout, ExecutableLayoutIsWhole)
{
    const FormLayout layout = ParseFormLayout(LoadLayoutText(TrobelinImage(), "MAINFORM"));
    std::vector<int> tabOrders;
    std::multiset<std::string> events;
    int pathBoxes = 0;
    for (const LayoutRow& row : layout.controls) {
        SCOPED_TRACE(row.name);
        EXPECT_GE(row.left, 0);
        EXPECT_GE(row.top, 0);
        EXPECT_LE(row.left + row.width, layout.form.width);
        EXPECT_LE(row.top + row.height, layout.form.height);
        const bool isClickable = row.kind == ControlKind::Button || row.kind == ControlKind::StaticText;
        EXPECT_EQ(isClickable, !row.event.empty());
        const bool isFocusable = row.kind == ControlKind::Button || row.kind == ControlKind::Edit;
        if (isFocusable) {
            EXPECT_GE(row.tabOrder, 0) << "a focusable control without a tab stop";
        }
        if (row.tabOrder >= 0)
            tabOrders.push_back(row.tabOrder);
        if (!row.event.empty())
            events.insert(row.event);
        pathBoxes += row.kind == ControlKind::Edit;
    }
    // Every command of the window has its one control, and the game folder its box.
    const std::multiset<std::string> commands = {"OnVersion20Click",    "OnVersion20AClick", "OnVersion20BClick",
                                                 "OnChooseFolderClick", "OnWebsiteClick",    "OnForumClick",
                                                 "OnAboutClick"};
    EXPECT_EQ(events, commands);
    EXPECT_EQ(pathBoxes, 1);
    std::sort(tabOrders.begin(), tabOrders.end());
    for (size_t i = 0; i < tabOrders.size(); ++i)
        EXPECT_EQ(tabOrders[i], static_cast<int>(i)) << "tab orders must run 0, 1, 2... once each";
    EXPECT_NO_THROW(MainWindow window(layout));  // binds every event to its handler
}

// The window and the tests find each control by its id: each id names the row it is meant
// for, and every control has one of them.
TEST(FormLayout, EachControlIsFoundByItsId)
{
    const FormLayout layout = ParseFormLayout(LoadLayoutText(TrobelinImage(), "MAINFORM"));
    struct Case { int id; const char* name; };
    const Case cases[] = {
        {kBannerId, "Image1"},           {kSiteNameLabelId, "Label1"},     {kFolderCaptionLabelId, "Label2"},
        {kTitlePictureId, "Image2"},     {kProgramVersionLabelId, "Label3"}, {kInstalledVersionLabelId, "Label4"},
        {kVersion20AButtonId, "BitBtn1"}, {kChooseFolderButtonId, "BitBtn2"}, {kVersion20BButtonId, "BitBtn3"},
        {kVersion20ButtonId, "BitBtn4"},  {kPathBoxId, "Edit1"},           {kWebSiteLinkId, "StaticText1"},
        {kForumLinkId, "StaticText2"},    {kAboutLinkId, "StaticText3"},
    };
    EXPECT_EQ(layout.controls.size(), std::size(cases)) << "a control without a named id";
    for (const Case& c : cases) {
        const auto row = std::find_if(layout.controls.begin(), layout.controls.end(),
                                      [&](const LayoutRow& r) { return r.id == c.id; });
        ASSERT_NE(row, layout.controls.end()) << c.name << " lost its id " << c.id;
        EXPECT_EQ(row->name, c.name);
    }
}

TEST(FormLayout, EventWithoutAHandlerIsRefusedBeforeAnyWindowExists)
{
    const std::string text = "Form1||form|1|2|601|304|Trobelin||MS Sans Serif|-11||windowtext|000000||OnCreate\n"
                             "BitBtn1|106|button|1|2|3|4|Version 2.0A||||||||BitBtn1Click\n";
    try {
        MainWindow window(ParseFormLayout(text));
        ADD_FAILURE() << "accepted an event with no handler";
    } catch (const LayoutError& error) {
        EXPECT_STREQ(error.what(), "layout row BitBtn1, field event: no handler \"BitBtn1Click\"");
    }
}

TEST(FormLayout, MalformedTextNamesTheRowAndField)
{
    const std::string form = "Form1||form|1|2|601|304|Trobelin||MS Sans Serif|-11||windowtext|000000||OnCreate\n";
    struct Case { std::string text; const char* message; };
    const Case cases[] = {
        {"", "layout: no form row"},
        {form + "BitBtn1|106|button|1|2|3\n", "layout row BitBtn1, field height: expected 16 fields, found 6"},
        {form + "BitBtn1|106|knob|1|2|3|4|||||||||\n", "layout row BitBtn1, field kind: unknown kind \"knob\""},
        {form + "BitBtn1|106|button|x|2|3|4|||||||||\n", "layout row BitBtn1, field left: not a number: \"x\""},
        {form + "BitBtn1|106|button|1|2|0|4|||||||||\n", "layout row BitBtn1, field width: size must be positive"},
        {form + "Label2|102|label|1|2|3|4||||||red|||\n", "layout row Label2, field colour: not a colour: \"red\""},
        {form + "Label2|102|label|1|2|3|4|||Arial||||||\n", "layout row Label2, field font height: a font needs a height"},
        {form + "Label2|102|label|1|2|3|4|||||bold||||\n", "layout row Label2, field flags: unknown flag \"bold\""},
        {form + "Edit1|110|edit|1|2|3|4|||||||||\nEdit1|110|edit|1|2|3|4|||||||||\n", "layout row Edit1, field name: name used twice"},
        {form + "Edit1||edit|1|2|3|4|||||||||\n", "layout row Edit1, field id: missing number"},
        {form + "Edit1|1|edit|1|2|3|4|||||||||\n", "layout row Edit1, field id: must be from 3 to 65535"},
        {form + "Edit1|110|edit|1|2|3|4|||||||||\nLabel2|110|label|1|2|3|4|||||||||\n",
         "layout row Label2, field id: id used twice"},
        {"Form1|7|form|1|2|601|304|Trobelin||MS Sans Serif|-11||windowtext|000000||OnCreate\n",
         "layout row Form1, field id: the form has none"},
        {"Edit1|110|edit|1|2|3|4|||||||||\n" + form, "layout row Edit1, field kind: controls must follow the form row"},
    };
    for (const Case& c : cases) {
        try {
            ParseFormLayout(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LayoutError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}
