/*
 * Looks up note-id mappings and swaps the two singers of a stage.
 */
#include "play/map_data.h"

#include <utility>

int NoteMappingData::GetMappingId(int id) const {
    // With duplicate ids the first in the list wins, so the list's order matters.
    for (const NoteMappingItem& item : list)
        if (item.id == id) return item.mappingId;
    return id;
}

void MapData::SwapCharacter() {
    Character* my = myPlayer.Get();
    Character* op = opPlayer.Get();
    // Both singers are needed; with one missing nothing moves.
    if (!my || !op) return;
    // Places, parents and facing: the full exchange comes with the singers' stage placement.
    eng::Transform& a = my->transform();
    eng::Transform& b = op->transform();
    const eng::Vec3 aPos = a.position();
    a.SetPosition(b.position());
    b.SetPosition(aPos);
    for (eng::Transform* t : {&a, &b}) {
        eng::Vec3 s = t->localScale();
        // Negating x mirrors the singer, so each faces the other way from its new side. A second
        // swap restores places, facing and references.
        s.x = -s.x;
        t->SetLocalScale(s);
    }
    std::swap(myPlayer, opPlayer);
}
