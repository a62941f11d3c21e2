/*
 * Ranks the cards of a hand by their distance from the camera and checks the sorting orders that
 * TextMeshOrderlayout writes to their sprite layers. The fixture builds a small scene with a
 * camera, a hand and three cards, and lists the cards in the component by reference. The tests
 * then call update() directly and read the results back through order_of.
 */
#include "client/core/frame/frame_loop.h"
#include "client/core/scene/node.h"
#include "client/present/layout/sorting_order.h"
#include "client/present/layout/text_mesh_orderlayout.h"

#include <gtest/gtest.h>

namespace holdem::present {
namespace {

// Cards of a fanned hand, each with a "Card UI" child holding three sprite layers.
class CardOrder : public ::testing::Test {
protected:
    CardOrder() {
        root.add_child("Main Camera").set_position({0, 0, -10});
        hand = &root.add_child("Hand");
        for (double z : {4.0, 1.0, 9.0}) {
            core::Node& card = hand->add_child("Card");
            card.set_position({0, 0, z});
            core::Node& layers = card.add_child("Card UI");
            for (const char* name : {"Face", "Number", "Shine"})
                layers.add_child(name);
            cards.push_back(&card);
        }
        order = &hand->add<TextMeshOrderlayout>();
        for (core::Node* card : cards)
            order->GTransfrom.push_back(card->ref());
    }
    static int order_of(core::Node& card, std::size_t layer) {
        // -1 stands for a layer without a SortingOrder component, which is how the tests see that
        // a card was not touched.
        const auto* sorting = card.find("Card UI")->child(layer)->get<SortingOrder>();
        return sorting ? sorting->value : -1;
    }

    core::Node root{"Scene"};
    core::Node* hand = nullptr;
    std::vector<core::Node*> cards;
    TextMeshOrderlayout* order = nullptr;
};

TEST_F(CardOrder, NearestCardGetsTheHighestOrder) {
    // The turn does not alter the expected ranking; it gives the last check a value to find, since
    // update() records the hand's Y rotation in PrevRotationY.
    hand->set_rotation({0, 35, 0});
    order->update();
    // Distances 14, 11, 19: the second card is nearest.
    EXPECT_EQ(order_of(*cards[1], 0), 8);
    EXPECT_EQ(order_of(*cards[1], 1), 8);
    EXPECT_EQ(order_of(*cards[1], 2), 9);
    EXPECT_EQ(order_of(*cards[0], 0), 6);
    EXPECT_EQ(order_of(*cards[0], 2), 7);
    EXPECT_EQ(order_of(*cards[2], 1), 4);
    EXPECT_EQ(order_of(*cards[2], 2), 5);
    EXPECT_EQ(order->PrevRotationY, 35);
}

TEST_F(CardOrder, TwoCardsAtTheSameDistanceKeepTheFirstListed) {
    // Cards 0 and 2 are now both 14 away, so three cards give two distinct distances and the later
    // one gets no order.
    cards[2]->set_position({0, 0, 4});
    order->update();
    EXPECT_EQ(order->RankDistence.size(), 2u);
    EXPECT_EQ(order_of(*cards[0], 0), 6);
    EXPECT_EQ(order_of(*cards[2], 0), -1) << "left as it was";
}

TEST_F(CardOrder, NothingBeforeItIsStarted) {
    core::FrameLoop loop;
    core::Node other("Other");
    auto& idle = other.add<TextMeshOrderlayout>();
    idle.GTransfrom.push_back(cards[0]->ref());
    loop.tick(0.016);
    EXPECT_EQ(order_of(*cards[0], 0), -1);
    EXPECT_EQ(idle.PrevRotationY, -20);
}

} // namespace
} // namespace holdem::present
