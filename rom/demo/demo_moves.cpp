#include "rom/demo/demo_moves.h"

#include "rom/game_text.h"
#include "rom/gen3.h"

// The English move names of the Generation III games and the machines of the unmodified games.

namespace rom::demo {

const std::vector<std::string>& DemoMoveNames()
{
    static const std::vector<std::string> names = {
        "POUND",        "KARATE CHOP",  "DOUBLESLAP",   "COMET PUNCH",  "MEGA PUNCH",
        "PAY DAY",      "FIRE PUNCH",   "ICE PUNCH",    "THUNDERPUNCH", "SCRATCH",
        "VICEGRIP",     "GUILLOTINE",   "RAZOR WIND",   "SWORDS DANCE", "CUT",
        "GUST",         "WING ATTACK",  "WHIRLWIND",    "FLY",          "BIND",
        "SLAM",         "VINE WHIP",    "STOMP",        "DOUBLE KICK",  "MEGA KICK",
        "JUMP KICK",    "ROLLING KICK", "SAND-ATTACK",  "HEADBUTT",     "HORN ATTACK",
        "FURY ATTACK",  "HORN DRILL",   "TACKLE",       "BODY SLAM",    "WRAP",
        "TAKE DOWN",    "THRASH",       "DOUBLE-EDGE",  "TAIL WHIP",    "POISON STING",
        "TWINEEDLE",    "PIN MISSILE",  "LEER",         "BITE",         "GROWL",
        "ROAR",         "SING",         "SUPERSONIC",   "SONICBOOM",    "DISABLE",
        "ACID",         "EMBER",        "FLAMETHROWER", "MIST",         "WATER GUN",
        "HYDRO PUMP",   "SURF",         "ICE BEAM",     "BLIZZARD",     "PSYBEAM",
        "BUBBLEBEAM",   "AURORA BEAM",  "HYPER BEAM",   "PECK",         "DRILL PECK",
        "SUBMISSION",   "LOW KICK",     "COUNTER",      "SEISMIC TOSS", "STRENGTH",
        "ABSORB",       "MEGA DRAIN",   "LEECH SEED",   "GROWTH",       "RAZOR LEAF",
        "SOLARBEAM",    "POISONPOWDER", "STUN SPORE",   "SLEEP POWDER", "PETAL DANCE",
        "STRING SHOT",  "DRAGON RAGE",  "FIRE SPIN",    "THUNDERSHOCK", "THUNDERBOLT",
        "THUNDER WAVE", "THUNDER",      "ROCK THROW",   "EARTHQUAKE",   "FISSURE",
        "DIG",          "TOXIC",        "CONFUSION",    "PSYCHIC",      "HYPNOSIS",
        "MEDITATE",     "AGILITY",      "QUICK ATTACK", "RAGE",         "TELEPORT",
        "NIGHT SHADE",  "MIMIC",        "SCREECH",      "DOUBLE TEAM",  "RECOVER",
        "HARDEN",       "MINIMIZE",     "SMOKESCREEN",  "CONFUSE RAY",  "WITHDRAW",
        "DEFENSE CURL", "BARRIER",      "LIGHT SCREEN", "HAZE",         "REFLECT",
        "FOCUS ENERGY", "BIDE",         "METRONOME",    "MIRROR MOVE",  "SELFDESTRUCT",
        "EGG BOMB",     "LICK",         "SMOG",         "SLUDGE",       "BONE CLUB",
        "FIRE BLAST",   "WATERFALL",    "CLAMP",        "SWIFT",        "SKULL BASH",
        "SPIKE CANNON", "CONSTRICT",    "AMNESIA",      "KINESIS",      "SOFTBOILED",
        "HI JUMP KICK", "GLARE",        "DREAM EATER",  "POISON GAS",   "BARRAGE",
        "LEECH LIFE",   "LOVELY KISS",  "SKY ATTACK",   "TRANSFORM",    "BUBBLE",
        "DIZZY PUNCH",  "SPORE",        "FLASH",        "PSYWAVE",      "SPLASH",
        "ACID ARMOR",   "CRABHAMMER",   "EXPLOSION",    "FURY SWIPES",  "BONEMERANG",
        "REST",         "ROCK SLIDE",   "HYPER FANG",   "SHARPEN",      "CONVERSION",
        "TRI ATTACK",   "SUPER FANG",   "SLASH",        "SUBSTITUTE",   "STRUGGLE",
        "SKETCH",       "TRIPLE KICK",  "THIEF",        "SPIDER WEB",   "MIND READER",
        "NIGHTMARE",    "FLAME WHEEL",  "SNORE",        "CURSE",        "FLAIL",
        "CONVERSION 2", "AEROBLAST",    "COTTON SPORE", "REVERSAL",     "SPITE",
        "POWDER SNOW",  "PROTECT",      "MACH PUNCH",   "SCARY FACE",   "FAINT ATTACK",
        "SWEET KISS",   "BELLY DRUM",   "SLUDGE BOMB",  "MUD-SLAP",     "OCTAZOOKA",
        "SPIKES",       "ZAP CANNON",   "FORESIGHT",    "DESTINY BOND", "PERISH SONG",
        "ICY WIND",     "DETECT",       "BONE RUSH",    "LOCK-ON",      "OUTRAGE",
        "SANDSTORM",    "GIGA DRAIN",   "ENDURE",       "CHARM",        "ROLLOUT",
        "FALSE SWIPE",  "SWAGGER",      "MILK DRINK",   "SPARK",        "FURY CUTTER",
        "STEEL WING",   "MEAN LOOK",    "ATTRACT",      "SLEEP TALK",   "HEAL BELL",
        "RETURN",       "PRESENT",      "FRUSTRATION",  "SAFEGUARD",    "PAIN SPLIT",
        "SACRED FIRE",  "MAGNITUDE",    "DYNAMICPUNCH", "MEGAHORN",     "DRAGONBREATH",
        "BATON PASS",   "ENCORE",       "PURSUIT",      "RAPID SPIN",   "SWEET SCENT",
        "IRON TAIL",    "METAL CLAW",   "VITAL THROW",  "MORNING SUN",  "SYNTHESIS",
        "MOONLIGHT",    "HIDDEN POWER", "CROSS CHOP",   "TWISTER",      "RAIN DANCE",
        "SUNNY DAY",    "CRUNCH",       "MIRROR COAT",  "PSYCH UP",     "EXTREMESPEED",
        "ANCIENTPOWER", "SHADOW BALL",  "FUTURE SIGHT", "ROCK SMASH",   "WHIRLPOOL",
        "BEAT UP",      "FAKE OUT",     "UPROAR",       "STOCKPILE",    "SPIT UP",
        "SWALLOW",      "HEAT WAVE",    "HAIL",         "TORMENT",      "FLATTER",
        "WILL-O-WISP",  "MEMENTO",      "FACADE",       "FOCUS PUNCH",  "SMELLINGSALT",
        "FOLLOW ME",    "NATURE POWER", "CHARGE",       "TAUNT",        "HELPING HAND",
        "TRICK",        "ROLE PLAY",    "WISH",         "ASSIST",       "INGRAIN",
        "SUPERPOWER",   "MAGIC COAT",   "RECYCLE",      "REVENGE",      "BRICK BREAK",
        "YAWN",         "KNOCK OFF",    "ENDEAVOR",     "ERUPTION",     "SKILL SWAP",
        "IMPRISON",     "REFRESH",      "GRUDGE",       "SNATCH",       "SECRET POWER",
        "DIVE",         "ARM THRUST",   "CAMOUFLAGE",   "TAIL GLOW",    "LUSTER PURGE",
        "MIST BALL",    "FEATHERDANCE", "TEETER DANCE", "BLAZE KICK",   "MUD SPORT",
        "ICE BALL",     "NEEDLE ARM",   "SLACK OFF",    "HYPER VOICE",  "POISON FANG",
        "CRUSH CLAW",   "BLAST BURN",   "HYDRO CANNON", "METEOR MASH",  "ASTONISH",
        "WEATHER BALL", "AROMATHERAPY", "FAKE TEARS",   "AIR CUTTER",   "OVERHEAT",
        "ODOR SLEUTH",  "ROCK TOMB",    "SILVER WIND",  "METAL SOUND",  "GRASSWHISTLE",
        "TICKLE",       "COSMIC POWER", "WATER SPOUT",  "SIGNAL BEAM",  "SHADOW PUNCH",
        "EXTRASENSORY", "SKY UPPERCUT", "SAND TOMB",    "SHEER COLD",   "MUDDY WATER",
        "BULLET SEED",  "AERIAL ACE",   "ICICLE SPEAR", "IRON DEFENSE", "BLOCK",
        "HOWL",         "DRAGON CLAW",  "FRENZY PLANT", "BULK UP",      "BOUNCE",
        "MUD SHOT",     "POISON TAIL",  "COVET",        "VOLT TACKLE",  "MAGICAL LEAF",
        "WATER SPORT",  "CALM MIND",    "LEAF BLADE",   "DRAGON DANCE", "ROCK BLAST",
        "SHOCK WAVE",   "WATER PULSE",  "DOOM DESIRE",  "PSYCHO BOOST",
    };
    return names;
}

const std::vector<std::uint16_t>& DemoTmMoves()
{
    static const std::vector<std::uint16_t> moves = {
        264, // TM01 FOCUS PUNCH
        337, // TM02 DRAGON CLAW
        352, // TM03 WATER PULSE
        347, // TM04 CALM MIND
        46,  // TM05 ROAR
        92,  // TM06 TOXIC
        258, // TM07 HAIL
        339, // TM08 BULK UP
        331, // TM09 BULLET SEED
        237, // TM10 HIDDEN POWER
        241, // TM11 SUNNY DAY
        269, // TM12 TAUNT
        58,  // TM13 ICE BEAM
        59,  // TM14 BLIZZARD
        63,  // TM15 HYPER BEAM
        113, // TM16 LIGHT SCREEN
        182, // TM17 PROTECT
        240, // TM18 RAIN DANCE
        202, // TM19 GIGA DRAIN
        219, // TM20 SAFEGUARD
        218, // TM21 FRUSTRATION
        76,  // TM22 SOLARBEAM
        231, // TM23 IRON TAIL
        85,  // TM24 THUNDERBOLT
        87,  // TM25 THUNDER
        89,  // TM26 EARTHQUAKE
        216, // TM27 RETURN
        91,  // TM28 DIG
        94,  // TM29 PSYCHIC
        247, // TM30 SHADOW BALL
        280, // TM31 BRICK BREAK
        104, // TM32 DOUBLE TEAM
        115, // TM33 REFLECT
        351, // TM34 SHOCK WAVE
        53,  // TM35 FLAMETHROWER
        188, // TM36 SLUDGE BOMB
        201, // TM37 SANDSTORM
        126, // TM38 FIRE BLAST
        317, // TM39 ROCK TOMB
        332, // TM40 AERIAL ACE
        259, // TM41 TORMENT
        263, // TM42 FACADE
        290, // TM43 SECRET POWER
        156, // TM44 REST
        213, // TM45 ATTRACT
        168, // TM46 THIEF
        211, // TM47 STEEL WING
        285, // TM48 SKILL SWAP
        289, // TM49 SNATCH
        315, // TM50 OVERHEAT
        15,  // HM01 CUT
        19,  // HM02 FLY
        57,  // HM03 SURF
        70,  // HM04 STRENGTH
        148, // HM05 FLASH
        249, // HM06 ROCK SMASH
        127, // HM07 WATERFALL
        291, // HM08 DIVE
    };
    return moves;
}

const std::vector<std::string>& DemoMoveNamesFor(const DemoRomLayout& layout)
{
    if (DemoCharset(layout) == Charset::Western) {
        return DemoMoveNames();
    }
    // Made-up names: three kana chosen by the move's number, then the number itself.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int move = 1; move <= kMoveCount; ++move) {
            std::vector<std::uint8_t> bytes = {std::uint8_t(0x01 + (move * 7) % 0x50),
                                               std::uint8_t(0x51 + (move * 11) % 0x50),
                                               std::uint8_t(0x01 + (move * 13 + 5) % 0x50)};
            for (const char digit : std::to_string(move)) {
                bytes.push_back(std::uint8_t(0xA1 + (digit - '0')));
            }
            made.push_back(DecodeRecord(bytes, Charset::Japanese).text);
        }
        return made;
    }();
    return names;
}

} // namespace rom::demo
