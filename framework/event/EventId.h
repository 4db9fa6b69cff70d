/*
 * Gives each game event a distinct int, usable as the key of EventComponent's Add, Run and Remove.
 * The note beside an id is its argument form, which handler and raise must share.
 */
#pragma once
// The game's event ids, counted up from 0 once at static initialisation.
namespace LW {

class EventId {
  public:
    static int PitchOnEquip() { return ids().PitchOnEquip; }              // (Equip*)
    static int AutoEquipMent() { return ids().AutoEquipMent; }            // (Equip*)
    static int BattleResult() { return ids().BattleResult; }              // ()
    static int NoviceGuide() { return ids().NoviceGuide; }                // (int step)
    static int RestoreNoviceGuide() { return ids().RestoreNoviceGuide; }  // ()
    static int StartGame() { return ids().StartGame; }                    // ()
    static int UpdateEquip() { return ids().UpdateEquip; }                // ()

  private:
    struct Ids {
        // Members initialise in declaration order, so PitchOnEquip takes 0, AutoEquipMent 1 and
        // UpdateEquip 6; an id inserted between them shifts all later ones.
        int next = 0;
        int PitchOnEquip = next++;
        int AutoEquipMent = next++;
        int BattleResult = next++;
        int NoviceGuide = next++;
        int RestoreNoviceGuide = next++;
        int StartGame = next++;
        int UpdateEquip = next++;
    };
    static const Ids& ids() {
        static const Ids values;
        return values;
    }
};

}  // namespace LW
