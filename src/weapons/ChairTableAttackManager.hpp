#pragma once

#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace tb {

// On every combo double: the object's part of a chair, table or stair attack. It lifts the
// object from the ground into the hands, throws a copy that steers itself into the victim,
// deals the damage at the strike and leaves the object on the ground where it struck.
class ChairTableAttackManager : public Behaviour {
public:
    Ref<Object> Chair1; // held during the lift
    Ref<Object> Table1;
    Ref<Object> Stair1;
    Ref<Object> Chair2; // held ready to throw
    Ref<Object> Table2;
    Ref<Object> Stair2;
    Ref<Object> throwingObjChair; // templates of the thrown copies, tagged "Chair", "Table", "Stair"
    Ref<Object> throwingObjTable;
    Ref<Object> throwingObjStair;
    bool isChairMoving = false;
    Ref<Object> gm; // the copy in flight

    static void declare(Operations& ops);

    void OnChairPickUp();
    void ChairPicked();
    void InitializingObject();
    void WaitForFallDown();
    void WaitForFallDown2();

protected:
    void start() override;
    void update() override;
};

} // namespace tb
