/*
 * Checks that a WorkDiff between a snapshot and the edited work keeps only the changed bytes, that
 * undo and redo bring back the saved images byte for byte, and that an edit undone before diffing
 * yields an empty diff.
 */
#include "model/WorkDiff.h"

#include <gtest/gtest.h>

using namespace px3;

TEST(WorkDiff, UndoAndRedoRestoreExactBytes)
{
    auto w = std::make_unique<Work>();
    w->ladder.SetContact(1, 1, Kind::DIn, 1);
    const auto original = savedStateImage(*w);

    const WorkSnapshot before(*w);
    w->ladder.SetContact(2, 256, Kind::Tmr, 3); // block 6, far end
    w->timer(32).setTA(1234); // block 10
    w->TimeZoneIndex = 4; // last block
    w->ladder.comment(1).setText("a longer comment");
    const auto edited = savedStateImage(*w);
    const WorkDiff diff(before, *w);
    ASSERT_FALSE(diff.empty());
    EXPECT_LT(diff.byteCount(), 64u) << "only the touched bytes are kept";

    diff.undo(*w);
    EXPECT_EQ(savedStateImage(*w), original);
    diff.redo(*w);
    EXPECT_EQ(savedStateImage(*w), edited);
}

TEST(WorkDiff, NoChangeIsEmpty)
{
    Work w;
    const WorkSnapshot before(w);
    w.ladder.SetContact(1, 1, Kind::DIn, 1);
    w.ladder.DeleteContact(1, 1);
    EXPECT_TRUE(WorkDiff(before, w).empty());
}
