#pragma once
// The factory checkpoint scene "Checkpoint" (build index 3): one worker comes up the road to
// the factory gate, hands its goods over at the store, walks through the scanner arch to the
// pay point and is paid and let through, sent to the shower or taken to a prison cell by the
// police; the complete panel then shows the factory cash. Built at human scale in metres from
// data/checkpoint_layout.json and data/checkpoint_goods.json.
namespace rr {

void BuildCheckpointScene();

}  // namespace rr
