/*
 * Looks up note-id mappings and exchanges the places of two singers. The static swap works on the
 * two characters alone and leaves the stage's references as they are; the member swap calls it and
 * then exchanges the references as well.
 */
#include "play/stage/map_data.h"

#include <utility>

int NoteMappingData::GetMappingId(int id) const {
    for (const NoteMappingItem& item : list)
        if (item.id == id) return item.mappingId;
    return id;
}

void MapData::SwapCharacter(Character& a, Character& b, bool takeSize) {
    eng::Transform& ta = a.transform();
    eng::Transform& tb = b.transform();
    // What b will need of a is read first, because a is moved, rescaled and reordered before b's
    // turn comes.
    const eng::Vec3 aFoot = a.GetFootPosition();
    const int aOrder = a.GetSortingOrder();
    eng::GameObject* aParent = a.gameObject().parent();
    const eng::Vec3 aScale = ta.localScale();
    // With selection scales 1 for a and 2 for b, a gets 0.5 of b's local scale and b gets 2 times
    // a's old one. A zero divisor gives ratio 1.
    const float ratioA = b.characterSelectionScale != 0.0f
                             ? a.characterSelectionScale / b.characterSelectionScale
                             : 1.0f;
    const float ratioB = a.characterSelectionScale != 0.0f
                             ? b.characterSelectionScale / a.characterSelectionScale
                             : 1.0f;

    // With the size, a is mirrored when only one of the two is a player's model (those are
    // drawn facing the other way), and b when both are or neither is.
    const bool sameKind = a.isBoyfriendPrefab == b.isBoyfriendPrefab;
    const float mirrorA = sameKind ? 1.0f : -1.0f;
    const float mirrorB = sameKind ? -1.0f : 1.0f;
    const eng::Vec3 bFoot = b.GetFootPosition();
    a.gameObject().SetParent(b.gameObject().parent());
    a.SetPosition(bFoot);
    if (takeSize) {
        const eng::Vec3 s = tb.localScale();
        ta.SetLocalScale({ratioA * s.x * mirrorA, ratioA * s.y, 0.0f});
    } else {
        const eng::Vec3 s = ta.localScale();
        // Each singer keeps its own size here; negating x alone turns it round.
        ta.SetLocalScale({-s.x, s.y, 0.0f});
    }
    a.SetSortingOrder(b.GetSortingOrder());

    b.gameObject().SetParent(aParent);
    b.SetPosition(aFoot);
    if (takeSize) {
        tb.SetLocalScale({ratioB * aScale.x * mirrorB, ratioB * aScale.y, 0.0f});
    } else {
        const eng::Vec3 s = tb.localScale();
        tb.SetLocalScale({-s.x, s.y, 0.0f});
    }
    b.SetSortingOrder(aOrder);
}

void MapData::SwapCharacter() {
    Character* my = myPlayer.Get();
    Character* op = opPlayer.Get();
    // With either singer missing nothing changes, not even the references.
    if (!my || !op) return;
    SwapCharacter(*my, *op, false);
    std::swap(myPlayer, opPlayer);
}
