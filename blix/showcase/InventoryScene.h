// Scene 4: the inventory column beside arena 1. A click on a crate takes it
// into the first free slot; a click on a filled slot drops its item back into
// the main scene at the character's feet. The arrow keys move the character.
#pragma once

#include "ShowcaseScene.h"
#include "ShowcaseWorld.h"
#include "inventar.h"

#include <memory>

namespace blix {

class InventoryScene : public ShowcaseScene {
public:
    explicit InventoryScene(ShowcaseWorld& world);
    std::string title() const override { return "4  Inventory: click crates and slots"; }
    std::vector<std::string> help() const override;
    void enter() override;
    void frame() override;
    void click(float x, float y) override;
    std::string status() const override { return last_; }

    // --- for tests ---
    inventar& bag() { return *bag_; }
    Vector3& player() { return player_; }

private:
    ShowcaseWorld& world_;
    Vector3 player_{0, 0, -5};
    float heading_ = 90;
    bool moving_ = false;
    std::unique_ptr<inventar> bag_;
    std::string last_;
};

} // namespace blix
