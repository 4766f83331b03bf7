"""Writes the chapter templates (assets/Stories/Story1..3.json), the doll-selection template
(assets/Stories/SelectModel.json), the speech-bubble lines (assets/BoxChatLocalizeData/) and
their voice lines (art/voices/lines.json). Run through build.py.

World units throughout; a chapter is a 37.33 x 21 picture centred on its root, the capture
camera frames exactly that, and the doll's photo is pasted at MODEL_POS at 0.75x.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
ASSETS = os.path.join(REPO, "assets")
LAYER_3D, LAYER_2D = 7, 8
SURROUND_H = 28.0  # as build.SURROUND_H
INK = "#6E3F55"

# --------------------------------------------------------------------------- chapter content
# Each chapter: props (art, x, feet y, order), actors (art, start x, feet y, order, start type,
# end type, hidden), bubbles (line number, speaker tip (x, y), resting centre (x, y)), script
# (tuples), goal texts, item sets, diary lines per language, goal icon.
CHAPTERS = {
    1: {
        "art": "story01",
        "goal": ["Dress up for a garden tea party", "Diện đồ đi dự tiệc trà trong vườn"],
        "sets": ["ItemSets/School", "ItemSets/Tea", "ItemSets/Princess", "ItemSets/Winter"],
        "props": [("table", 3.0, -7.4, 6)],
        "actors": {
            "Bella": ("bella", 22.0, -6.8, 10, "ACTIVE", "STOP", True),
            "Mochi": ("mochi", 13.0, -8.2, 14, "FADE", "STOP", True),
            "Butterfly": ("butterfly", -16.0, 7.0, 30, "JIGGLE", "FADE", True),
        },
        "bubbles": {
            "Talk1": (1, (8.0, 6.0), (5.5, 8.0)),
            "Talk2": (2, (-6.2, 6.2), (-2.5, 7.8)),
            "Talk3": (3, (8.0, 6.0), (5.5, 8.0)),
        },
        "script": [
            ("START", "Bella", {"IsInstant": True}),
            ("MOVE", "Bella", {"MovePos": [9.5, -6.8, 0], "Duration": 1.6, "IsJiggling": True}),
            ("START", "Mochi", {"Duration": 0.6}),
            ("BUBBLE", "Talk1"),
            ("JUMP", "Mochi", {"MovePos": [5.2, -4.2, 0], "Duration": 0.8}),
            ("BUBBLE", "Talk2"),
            ("START", "Butterfly", {"IsInstant": True}),
            ("MOVE", "Butterfly", {"MovePos": [-1.0, 6.0, 0], "Duration": 2.0, "IsJiggling": True, "IsInstant": True}),
            ("BUBBLE", "Talk3"),
            ("END", "Mochi", {}),
            ("DELAY", 0.4),
        ],
        "final": [("table", (3.0, -7.4)), ("bella", (9.5, -6.8)), ("mochi", (5.2, -4.2)), ("butterfly", (-1.0, 5.4))],
        "lines": {
            1: ("Welcome to my garden tea party!", "Chào mừng bạn đến tiệc trà trong vườn nhà mình!"),
            2: ("Your garden is so pretty!", "Khu vườn của bạn đẹp quá!"),
            3: ("Look, Mochi wants a cupcake too!", "Nhìn kìa, Mochi cũng muốn ăn bánh!"),
        },
        "diary": (["Tea in Bella's garden,", "cupcakes and roses.", "Mochi stole a cake", "and made us laugh!"],
                  ["Tiệc trà vườn nhà Bella,", "bánh ngọt và hoa hồng.", "Mochi lén ăn bánh,", "cả nhóm cười vang!"]),
    },
    2: {
        "art": "story02",
        "goal": ["Get ready for a sunny beach day", "Chuẩn bị cho một ngày nắng ở biển"],
        "sets": ["ItemSets/Beach", "ItemSets/StreetTop", "ItemSets/StreetBottom", "ItemSets/Tea"],
        "props": [("parasol", -2.5, -7.0, 2), ("sandcastle", 4.2, -9.0, 8), ("cart", 12.6, -7.6, 12)],
        "actors": {
            "Kai": ("kai", 12.8, -6.0, 10, "JIGGLE", "STOP", False),
            "Lily": ("lily", 3.0, -6.8, 14, "FADE", "STOP", True),
            "Crab": ("crab", 21.0, -9.4, 16, "ACTIVE", "FADE", True),
        },
        "bubbles": {
            "Talk1": (1, (3.8, 6.4), (3.0, 8.3)),
            "Talk2": (2, (11.2, 7.0), (8.5, 8.6), 0.6),
            "Talk3": (3, (-6.2, 6.2), (-2.5, 7.8)),
        },
        "script": [
            ("START", "Lily", {"Duration": 0.8}),
            ("BUBBLE", "Talk1"),
            ("START", "Crab", {"IsInstant": True}),
            ("MOVE", "Crab", {"MovePos": [7.8, -9.6, 0], "Duration": 2.2, "IsJiggling": True, "IsInstant": True}),
            ("START", "Kai", {"IsInstant": True}),
            ("BUBBLE", "Talk2"),
            ("JUMP", "Lily", {"MovePos": [1.0, -6.8, 0], "Duration": 0.8}),
            ("BUBBLE", "Talk3"),
            ("END", "Kai", {}),
            ("END", "Crab", {"Duration": 0.5}),
            ("DELAY", 0.3),
        ],
        "final": [("parasol", (-2.5, -7.0)), ("sandcastle", (4.2, -9.0)), ("kai", (12.8, -6.0)), ("cart", (12.6, -7.6)),
                  ("lily", (1.0, -6.8))],
        "lines": {
            1: ("The sea is sparkling today!", "Hôm nay biển lấp lánh quá!"),
            2: ("Ice cream! Who wants a cone?", "Kem đây! Ai muốn một cây nào?"),
            3: ("Strawberry for me, please!", "Cho mình một cây kem dâu nhé!"),
        },
        "diary": (["A sunny beach day", "with Lily and a crab.", "Kai's strawberry cone", "was the best ever!"],
                  ["Một ngày nắng ở biển", "cùng Lily và chú cua.", "Kem dâu của anh Kai", "ngon nhất trên đời!"]),
    },
    3: {
        "art": "story03",
        "goal": ["Keep warm at the snowy market", "Mặc thật ấm đi chợ phiên ngày tuyết"],
        "sets": ["ItemSets/Winter", "ItemSets/RockTop", "ItemSets/RockBottom", "ItemSets/School"],
        "props": [("lamp", 5.8, -6.0, 1), ("snowman", -1.8, -9.0, 6), ("stand", 12.6, -7.6, 12)],
        "actors": {
            "Grace": ("grace", 12.8, -6.0, 10, "JIGGLE", "STOP", False),
            "Nora": ("nora", 24.0, -6.8, 14, "ACTIVE", "STOP", True),
            "Puppy": ("puppy", 8.5, -9.2, 16, "FADE", "STOP", True),
            "Bird": ("bird", -20.0, 8.0, 30, "ACTIVE", "STOP", True),
        },
        "bubbles": {
            "Talk1": (1, (3.8, 6.4), (3.0, 8.3)),
            "Talk2": (2, (11.2, 7.0), (8.5, 8.6), 0.6),
            "Talk3": (3, (-6.2, 6.2), (-2.5, 7.8)),
        },
        "script": [
            ("START", "Nora", {"IsInstant": True}),
            ("MOVE", "Nora", {"MovePos": [3.2, -6.8, 0], "Duration": 1.6, "IsJiggling": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Grace", {"IsInstant": True}),
            ("BUBBLE", "Talk2"),
            ("START", "Puppy", {"Duration": 0.6}),
            ("JUMP", "Puppy", {"MovePos": [7.0, -9.2, 0], "Duration": 0.7}),
            ("START", "Bird", {"IsInstant": True}),
            ("MOVE", "Bird", {"MovePos": [-1.6, -1.9, 0], "Duration": 1.8, "IsJiggling": True, "IsInstant": True}),
            ("BUBBLE", "Talk3"),
            ("END", "Grace", {}),
            ("DELAY", 0.3),
        ],
        "final": [("lamp", (5.8, -6.0)), ("snowman", (-1.8, -9.0)), ("grace", (12.8, -6.0)), ("stand", (12.6, -7.6)),
                  ("nora", (3.2, -6.8)), ("puppy", (7.0, -9.2)), ("bird", (-1.6, -1.9))],
        "lines": {
            1: ("Look, it's snowing on the market!", "Nhìn kìa, tuyết rơi trên phiên chợ!"),
            2: ("Hot cocoa for two lovely girls?", "Hai cô bé xinh xắn uống ca cao nóng nhé?"),
            3: ("Yes, please! It's so cosy here.", "Dạ có ạ! Ở đây ấm áp quá."),
        },
        "diary": (["Snow fell on the market.", "Grace made us cocoa", "and the puppy danced", "in the snowflakes."],
                  ["Tuyết rơi trên phiên chợ.", "Cô Grace pha ca cao", "và chú cún nhảy múa", "giữa những bông tuyết."]),
    },
}



def talk(line, x, family="STORY", scale=0.7, head=6.4):
    """A bubble over a speaker standing at x: its tail points at the head, its body rests above,
    kept inside the picture."""
    half = 6.6 * scale
    rest = max(-18.0 + half, min(18.0 - half, x))
    return (line, (x + 0.6, head), (rest, head + 1.9), scale, family)


def hero(line):
    return (line, (-6.2, 6.2), (-2.5, 7.8), 0.7, "STORY")


C = "cast/"
CHAPTERS.update({
    4: {
        "art": "story04",
        "goal": ["Look bright and sunny for the school fair", "Diện thật tươi tắn đi hội chợ của trường"],
        "sets": ["ItemSets/FairSchool", "ItemSets/Lemonade", "ItemSets/FairGamesTop", "ItemSets/FairGamesBottom"],
        "props": [("booth", 9.0, -7.8, 12), ("bench", -0.5, -9.9, 4)],
        "actors": {
            "Bella": (C + "bella_wave", 24.0, -6.8, 14, "ACTIVE", "STOP", True),
            "Kai": (C + "kai", 9.4, -6.6, 10, "JIGGLE", "ACTIVE", True),
            "Balloons": ("balloons", 15.6, -7.4, 8, "FADE", "STOP", True),
            "Mochi": (C + "mochi", -1.0, -9.2, 16, "FADE", "STOP", True),
        },
        "bubbles": {"Talk1": talk(1, 3.0), "Talk2": talk(1, 9.4, "SCRIPTED_EVENT", 0.6), "Talk3": hero(3)},
        "script": [
            ("START", "Bella", {"IsInstant": True}),
            ("MOVE", "Bella", {"MovePos": [3.0, -6.8, 0], "Duration": 1.6, "IsJiggling": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Kai", {"IsInstant": True}),
            ("BUBBLE", "Talk2"),
            ("START", "Balloons", {"Duration": 0.6}),
            ("SCALE", "Balloons", {"MovePos": [1.15, 1.15, 1], "Duration": 0.6}),
            ("START", "Mochi", {"Duration": 0.6}),
            ("JUMP", "Mochi", {"MovePos": [1.4, -9.4, 0], "Duration": 0.8}),
            ("BUBBLE", "Talk3"),
            ("END", "Kai", {}),
            ("DELAY", 0.3),
        ],
        "lines": {
            1: ("Welcome to the school fair!", "Chào mừng bạn đến hội chợ của trường!"),
            3: ("One cupcake for Mochi, please!", "Cho Mochi một chiếc bánh nhé!"),
        },
        "diary": (["The school fair at last!", "Bella and I sold cakes", "Mochi ate the last one!"],
                  ["Hội chợ đến rồi!", "Mình và Bella bán bánh,", "Mochi ăn vụng cái cuối."]),
    },
    5: {
        "art": "story05",
        "goal": ["Find a stage outfit for the first rehearsal", "Chọn đồ diễn cho buổi tập đầu tiên"],
        "sets": ["ItemSets/BackstageTop", "ItemSets/BackstageBottom", "ItemSets/SpotlightFairy", "ItemSets/Rehearsal"],
        "props": [("mic", 4.2, -9.4, 16)],
        "actors": {
            "Nora": (C + "nora", 24.0, -6.8, 14, "ACTIVE", "STOP", True),
            "Spotlight": ("spotlight", 10.5, 4.4, 4, "ACTIVE", "STOP", True),
            "Lily": (C + "lily", 12.0, -6.8, 12, "FADE", "STOP", True),
            "Star": ("star", 16.0, 1.5, 20, "FADE", "FADE", True),
        },
        "bubbles": {"Talk1": talk(1, 4.6), "Talk2": talk(2, 13.0, scale=0.6), "Talk3": hero(3)},
        "script": [
            ("START", "Nora", {"IsInstant": True}),
            ("MOVE", "Nora", {"MovePos": [4.6, -6.8, 0], "Duration": 1.6, "IsJiggling": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Spotlight", {"IsInstant": True}),
            ("ROTATE", "Spotlight", {"MovePos": [0, 0, 14], "Duration": 0.8}),
            ("START", "Lily", {"Duration": 0.8}),
            ("JUMP", "Lily", {"MovePos": [13.0, -6.8, 0], "Duration": 0.7}),
            ("BUBBLE", "Talk2"),
            ("START", "Star", {"Duration": 0.5}),
            ("BUBBLE", "Talk3"),
            ("END", "Star", {"Duration": 0.5}),
            ("DELAY", 0.3),
        ],
        "lines": {
            1: ("My very first song on a real stage!", "Bài hát đầu tiên của mình trên sân khấu thật!"),
            2: ("Take a deep breath. You sound lovely!", "Hít thật sâu nào. Cậu hát hay lắm!"),
            3: ("Let's find you a sparkly outfit!", "Để mình chọn cho cậu bộ đồ lấp lánh nhé!"),
        },
        "diary": (["Nora's first rehearsal.", "Her voice shook at first,", "then it filled the hall."],
                  ["Nora tập hát buổi đầu.", "Lúc đầu giọng còn run,", "rồi vang khắp hội trường."]),
    },
    6: {
        "art": "story06",
        "goal": ["Shine on the night of the first show", "Tỏa sáng trong đêm diễn đầu tiên"],
        "sets": ["ItemSets/OpeningNight", "ItemSets/Starlight", "ItemSets/EncoreTop", "ItemSets/EncoreBottom"],
        "props": [("mic", 2.6, -9.4, 16), ("star_pink", 16.2, 4.6, 3)],
        "actors": {
            "Nora": (C + "nora", 3.0, -6.8, 14, "JIGGLE", "STOP", False),
            "Star": ("star", 8.5, 3.2, 4, "FADE", "ACTIVE", True),
            "Kai": (C + "kai", 24.0, -6.8, 10, "ACTIVE", "STOP", True),
            "Bella": (C + "bella_wave", 8.4, -6.8, 12, "FADE", "STOP", True),
        },
        "bubbles": {"Talk1": talk(1, 3.0), "Talk2": talk(2, 13.6, scale=0.6), "Talk3": hero(3)},
        "script": [
            ("START", "Nora", {"IsInstant": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Star", {"Duration": 0.6}),
            ("ROTATE", "Star", {"MovePos": [0, 0, -16], "Duration": 0.8}),
            ("START", "Kai", {"IsInstant": True}),
            ("MOVE", "Kai", {"MovePos": [13.6, -6.8, 0], "Duration": 1.6, "IsJiggling": True}),
            ("BUBBLE", "Talk2"),
            ("START", "Bella", {"Duration": 0.6}),
            ("JUMP", "Bella", {"MovePos": [8.4, -6.8, 0], "Duration": 0.7}),
            ("BUBBLE", "Talk3"),
            ("END", "Star", {}),
            ("END", "Nora", {}),
            ("DELAY", 0.3),
        ],
        "lines": {
            1: ("Thank you all for coming tonight!", "Cảm ơn mọi người đã đến tối nay!"),
            2: ("Bravo! One more song!", "Tuyệt quá! Hát thêm bài nữa đi!"),
            3: ("You were a real star, Nora!", "Nora ơi, cậu là ngôi sao thật sự đấy!"),
        },
        "diary": (["The first show!", "The whole hall cheered,", "Kai begged for one more,", "and Nora sang it twice."],
                  ["Đêm diễn đầu tiên!", "Khán phòng reo hò vang,", "Kai đòi thêm bài nữa,", "và Nora hát tận hai lần."]),
    },
    7: {
        "art": "story07",
        "goal": ["Pack a comfy outfit for the train trip", "Chuẩn bị bộ đồ thoải mái cho chuyến tàu"],
        "sets": ["ItemSets/TravellerTop", "ItemSets/TravellerBottom", "ItemSets/SeasideTown", "ItemSets/DayTrip"],
        "props": [("bag", 16.0, -9.8, 18)],
        "actors": {
            "Grace": (C + "grace", 10.5, -6.6, 10, "JIGGLE", "STOP", False),
            "Suitcase": ("suitcase", 0.8, -9.8, 18, "FADE", "STOP", True),
            "Lily": (C + "lily", 4.2, -6.8, 12, "FADE", "STOP", True),
            "Puppy": (C + "puppy", 24.0, -9.6, 20, "ACTIVE", "STOP", True),
        },
        "bubbles": {"Talk1": talk(1, 10.5), "Talk2": talk(2, 4.2, scale=0.6), "Talk3": hero(3)},
        "script": [
            ("START", "Grace", {"IsInstant": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Suitcase", {"Duration": 0.6}),
            ("START", "Lily", {"Duration": 0.8}),
            ("BUBBLE", "Talk2"),
            ("START", "Puppy", {"IsInstant": True}),
            ("MOVE", "Puppy", {"MovePos": [8.4, -9.6, 0], "Duration": 1.6, "IsJiggling": True}),
            ("JUMP", "Puppy", {"MovePos": [7.2, -9.6, 0], "Duration": 0.6}),
            ("BUBBLE", "Talk3"),
            ("END", "Grace", {}),
            ("DELAY", 0.3),
        ],
        "lines": {
            1: ("All aboard for the seaside town!", "Lên tàu nào, mình ra thị trấn biển thôi!"),
            2: ("I saved window seats for us!", "Mình giữ chỗ cạnh cửa sổ cho cả nhóm rồi!"),
            3: ("Puppy, you can't ride in the bag!", "Cún ơi, em không được chui vào túi đâu!"),
        },
        "diary": (["Our first trip together.", "Grace waved us off,", "and Puppy came along!"],
                  ["Chuyến đi đầu tiên!", "Cô Grace vẫy tay tiễn,", "cún con cũng đòi theo!"]),
    },
    8: {
        "art": "story08",
        "goal": ["Dress for a picnic by the mountain lake", "Mặc thật xinh đi dã ngoại bên hồ"],
        "sets": ["ItemSets/Lakeside", "ItemSets/PicnicBlossom", "ItemSets/MountainBreeze", "ItemSets/MeadowFairy"],
        "props": [("basket", 1.6, -9.4, 8)],
        "actors": {
            "Lily": (C + "lily", 8.4, -6.4, 12, "JIGGLE", "STOP", False),
            "Duck": (C + "duck", -20.0, 6.0, 4, "ACTIVE", "FADE", True),
            "Kai": (C + "kai", 24.0, -6.4, 10, "ACTIVE", "STOP", True),
            "Mochi": (C + "mochi", 4.8, -9.6, 16, "FADE", "STOP", True),
        },
        "bubbles": {"Talk1": talk(1, 8.4), "Talk2": talk(2, 13.8, scale=0.6), "Talk3": hero(3)},
        "script": [
            ("START", "Lily", {"IsInstant": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Duck", {"IsInstant": True}),
            ("MOVE", "Duck", {"MovePos": [3.0, 0.2, 0], "Duration": 2.0, "IsJiggling": True, "IsInstant": True}),
            ("START", "Kai", {"IsInstant": True}),
            ("MOVE", "Kai", {"MovePos": [13.8, -6.4, 0], "Duration": 1.6, "IsJiggling": True}),
            ("BUBBLE", "Talk2"),
            ("START", "Mochi", {"Duration": 0.6}),
            ("JUMP", "Mochi", {"MovePos": [4.4, -9.6, 0], "Duration": 0.8}),
            ("BUBBLE", "Talk3"),
            ("END", "Duck", {"Duration": 0.6}),
            ("DELAY", 0.3),
        ],
        "lines": {
            1: ("The lake looks like a mirror!", "Mặt hồ trong như gương vậy!"),
            2: ("Sandwiches and lemonade for everyone!", "Bánh mì kẹp và nước chanh cho cả nhóm đây!"),
            3: ("Mochi hid in the basket again!", "Mochi lại trốn trong giỏ nữa rồi!"),
        },
        "diary": (["A picnic by the lake.", "A duck came to say hello", "and Mochi chased it!"],
                  ["Buổi dã ngoại bên hồ.", "Một chú vịt ghé chào,", "Mochi đuổi theo tận bờ."]),
    },
    9: {
        "art": "story09",
        "goal": ["Choose a gown at Grace's boutique", "Chọn váy dạ hội ở tiệm của cô Grace"],
        "sets": ["ItemSets/BoutiqueSatin", "ItemSets/Velvet", "ItemSets/BoutiqueLace", "ItemSets/Fairy"],
        "props": [("rail", 14.4, -7.8, 4)],
        "actors": {
            "Grace": (C + "grace", 8.2, -6.6, 10, "JIGGLE", "STOP", False),
            "Bella": (C + "bella", 2.4, -6.8, 12, "FADE", "STOP", True),
            "Sparkle": ("star", 5.4, 3.6, 20, "FADE", "FADE", True),
        },
        "bubbles": {"Talk1": talk(1, 8.2), "Talk2": talk(2, 2.4, scale=0.6), "Talk3": hero(3)},
        "script": [
            ("START", "Grace", {"IsInstant": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Bella", {"Duration": 0.8}),
            ("JUMP", "Bella", {"MovePos": [2.8, -6.8, 0], "Duration": 0.7}),
            ("BUBBLE", "Talk2"),
            ("START", "Sparkle", {"Duration": 0.5}),
            ("SCALE", "Sparkle", {"MovePos": [1.4, 1.4, 1], "Duration": 0.6}),
            ("MOVE", "Sparkle", {"MovePos": [6.4, 4.6, 0], "Duration": 0.8, "IsJiggling": True}),
            ("BUBBLE", "Talk3"),
            ("END", "Sparkle", {"Duration": 0.5}),
            ("END", "Grace", {}),
            ("DELAY", 0.3),
        ],
        "lines": {
            1: ("The gala invitations have arrived!", "Thiệp mời dạ tiệc đến rồi đây!"),
            2: ("We need gowns fit for a ball!", "Tụi mình cần váy thật lộng lẫy!"),
            3: ("This one twirls so beautifully!", "Chiếc này xoay lên đẹp quá!"),
        },
        "diary": (["Grace opened her shop", "just for us tonight.", "We tried on every gown!"],
                  ["Cô Grace mở cửa tiệm", "riêng cho tụi mình,", "cả nhóm thử hết váy!"]),
    },
    10: {
        "art": "story10",
        "goal": ["Be the star of the grand gala", "Trở thành ngôi sao của buổi dạ tiệc"],
        "sets": ["ItemSets/GalaGold", "ItemSets/MidnightGala", "ItemSets/GalaSparkle", "ItemSets/Princess"],
        "props": [("chandelier", 7.0, 5.4, 2), ("cake", 16.4, -9.6, 18)],
        "actors": {
            "Nora": (C + "nora", 2.6, -6.8, 12, "JIGGLE", "STOP", False),
            "Kai": (C + "kai", 24.0, -6.8, 10, "ACTIVE", "STOP", True),
            "Bella": (C + "bella_wave", 8.0, -6.8, 14, "FADE", "STOP", True),
            "Mochi": (C + "mochi", 5.2, -9.6, 16, "FADE", "STOP", True),
        },
        "bubbles": {"Talk1": talk(1, 2.6), "Talk2": talk(2, 12.8, "SCRIPTED_EVENT", 0.6), "Talk3": hero(3)},
        "script": [
            ("START", "Nora", {"IsInstant": True}),
            ("BUBBLE", "Talk1"),
            ("START", "Kai", {"IsInstant": True}),
            ("MOVE", "Kai", {"MovePos": [12.8, -6.8, 0], "Duration": 1.8, "IsJiggling": True}),
            ("START", "Bella", {"Duration": 0.8}),
            ("BUBBLE", "Talk2"),
            ("START", "Mochi", {"Duration": 0.6}),
            ("JUMP", "Mochi", {"MovePos": [5.0, -9.6, 0], "Duration": 0.8}),
            ("BUBBLE", "Talk3"),
            ("END", "Kai", {}),
            ("DELAY", 0.4),
        ],
        "lines": {
            1: ("Welcome to the grand gala!", "Chào mừng bạn đến buổi dạ tiệc!"),
            3: ("Best friends, best night ever!", "Bạn thân bên nhau, đêm tuyệt nhất!"),
        },
        "diary": (["The grand gala!", "All my friends came,", "we danced till the stars", "came out to watch."],
                  ["Buổi dạ tiệc lộng lẫy!", "Bạn bè mình đều có mặt,", "cả nhóm nhảy đến khi", "các vì sao ló ra xem."]),
    },
})

# Lines every chapter may share (the fair's and the gala's announcer).
SCRIPTED_EVENT_LINES = {
    1: ("Fresh cupcakes, one coin each!", "Bánh nướng mới ra lò, một xu một chiếc!"),
    2: ("And now, the first dance!", "Và bây giờ là điệu nhảy đầu tiên!"),
}


def final_places(c):
    """Where the cast stands when the chapter ends: the props, every actor that is on stage at
    the end, at its last move or jump."""
    out = [(p[0], (p[1], p[2])) for p in c["props"]]
    on = {n: not a[6] for n, a in c["actors"].items()}
    pos = {n: (a[1], a[2]) for n, a in c["actors"].items()}
    for ev in c["script"]:
        if ev[0] in ("START",) and ev[1] in on:
            on[ev[1]] = True
        elif ev[0] in ("MOVE", "JUMP"):
            pos[ev[1]] = tuple(ev[2]["MovePos"][:2])
        elif ev[0] == "END" and c["actors"][ev[1]][5] != "STOP":
            on[ev[1]] = False
    for n, a in sorted(c["actors"].items(), key=lambda kv: kv[1][3]):
        if on[n]:
            out.append((a[0], pos[n]))
    return out


FINAL_PLACES = {"story%02d" % k: c.get("final") or final_places(c) for k, c in CHAPTERS.items()}

SELECT_LINES = {
    1: ("Pick me!", "Chọn mình đi!"),
    2: ("Me, me!", "Mình nè!"),
    3: ("Choose me!", "Chọn mình nhé!"),
    4: ("Over here!", "Ở đây nè!"),
    5: ("Hello! Thank you for choosing me!", "Xin chào! Cảm ơn bạn đã chọn mình!"),
    6: ("Let's dress up for our first story!", "Cùng thay đồ cho câu chuyện đầu tiên nhé!"),
}
MODEL_POS = (-10.0, 1.6)


# --------------------------------------------------------------------------- helpers
def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def sprite(name, art, pos, order, layer=LAYER_3D, extra=None, scale=None, active=True, children=None, comps=None):
    o = {"name": name, "layer": layer, "position": list(pos),
         "components": [dict({"type": "SpriteRenderer", "sprite": art, "order": order}, **(extra or {}))] + (comps or [])}
    if scale is not None:
        o["scale"] = scale
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


BUBBLE_SCREEN_HALF = 16.4
BUBBLE_HALF_WIDTH = 640 / 48 / 2  # Art/ui/bubble/bubble at ppu 48


def bubble(name, family, line, tip, rest, scale, layer=LAYER_3D, order=60, at="", size=60):
    """A speech bubble: body, tail pointing down to the speaker, text in a world canvas. `at` is
    the bubble's path from the template root (handles are written from there)."""
    at = at or name
    if layer == LAYER_3D:
        # Inside the narrowest phone screen (9:20: the camera widens its view to 60 degrees, half
        # width 16.9 at the chapter's depth): a bubble near an edge moves in and its tail turns
        # back to the speaker.
        room = BUBBLE_SCREEN_HALF - BUBBLE_HALF_WIDTH * scale
        rest = (max(-room, min(room, rest[0])), rest[1])
    tail_x = max(-3.6, min(3.6, (tip[0] - rest[0]) / scale))
    flip = tail_x < 0
    return {
        "name": name, "layer": layer, "position": [rest[0], rest[1], -2],
        "components": [{"type": "ChatBox", "_localizeType": family, "_localizeId": line,
                        "_tail": [ref(at + "/Tail", "SpriteRenderer")], "_text": ref(at + "/Canvas/Text", "Text"),
                        "_startPos": [tip[0], tip[1], -2], "_endPos": [rest[0], rest[1], -2],
                        "_scale": [scale, scale, 1]}],
        "children": [
            sprite("Tail", "Art/ui/bubble/tail", (tail_x, -2.6, 0.01), order, layer, {"flipX": flip}),
            sprite("Body", "Art/ui/bubble/bubble", (0, 0, 0), order + 1, layer),
            {"name": "Canvas", "layer": layer, "position": [0, 0, -0.01], "scale": [1 / 48.0, 1 / 48.0, 1],
             "components": [{"type": "RectTransform", "sizeDelta": [560, 210]},
                            {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": order + 2}],
             "children": [{"name": "Text", "layer": layer,
                           "components": [{"type": "RectTransform", "sizeDelta": [560, 210]},
                                          {"type": "Text", "text": "", "font": "Fonts/Main", "fontSize": size,
                                           "alignment": "MiddleCenter", "color": INK, "supportRichText": True,
                                           # a third line shrinks the text instead of dropping out
                                           "resizeTextForBestFit": True, "resizeTextMinSize": 44,
                                           "resizeTextMaxSize": size}]}]},
        ],
    }


# The written page's lines, in its canvas units (320 x 478, origin at the page centre, 1.6 page
# pixels a unit): one line of text a rule, the rules drawn in art/ui/diary/page_right.svg at
# these heights (page pixel y = 382.5 - 1.6 * rule).
DIARY_FONT_SIZE = 24
DIARY_DESCENT = 6  # Quicksand's descender, a quarter of the size
DIARY_FIRST_RULE = 136
DIARY_RULE_PITCH = 64
DIARY_LINE_X = -144
DIARY_LINE_WIDTH = 296
DIARY_LINE_HEIGHT = 40


def page(name, x, content, lines=None, narration=None):
    """A diary page (16 x 23.9 units) with its own render camera; kept aside until the diary takes it."""
    children = [
        {"name": "PageCamera", "layer": LAYER_2D, "active": False, "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 11.95, "cullingMask": 256,
                         "clearFlags": "SolidColor", "backgroundColor": "#FFFBF4", "nearClipPlane": 0.1,
                         "farClipPlane": 20}]},
        sprite("Paper", "Art/ui/diary/page_left" if name == "PageLeft" else "Art/ui/diary/page_right", (0, 0, 0.5), 10,
               LAYER_2D),
    ] + content
    comp = {"type": "DiaryPage", "_camera": ref(name + "/PageCamera", "Camera"), "_canvas": ref(name + "/Canvas", "Canvas"),
            "_allText": [], "_audioData": narration or [], "_diaryTextDataHolder": []}
    canvas = {"name": "Canvas", "layer": LAYER_2D, "position": [0, 0, -0.1], "scale": [0.05, 0.05, 1],
              "components": [{"type": "RectTransform", "sizeDelta": [320, 478]},
                             {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 30}], "children": []}
    if lines:
        for lang, texts in zip(("Text_en", "Text_vi"), lines):
            holder = {"name": lang, "layer": LAYER_2D, "components": [{"type": "RectTransform", "sizeDelta": [320, 478]}],
                      "children": []}
            for i, t in enumerate(texts):
                # The box's bottom sits a descender below the rule, so the letters stand on it.
                rule = DIARY_FIRST_RULE - i * DIARY_RULE_PITCH
                holder["children"].append({
                    "name": "Line%d" % (i + 1), "layer": LAYER_2D,
                    "components": [{"type": "RectTransform", "pivot": [0, 0.5],
                                    "sizeDelta": [DIARY_LINE_WIDTH, DIARY_LINE_HEIGHT],
                                    "anchoredPosition": [DIARY_LINE_X, rule - DIARY_DESCENT + DIARY_LINE_HEIGHT / 2]},
                                   {"type": "Text", "text": t, "font": "Fonts/Main", "fontSize": DIARY_FONT_SIZE,
                                    "alignment": "LowerLeft", "color": INK, "supportRichText": True},
                                   {"type": "FillText"}]})
            canvas["children"].append(holder)
            comp["_diaryTextDataHolder"].append(ref(name + "/Canvas/" + lang))
        comp["_allText"] = [ref(name + "/Canvas/Text_en/Line%d" % (i + 1), "FillText") for i in range(len(lines[0]))]
    children.append(canvas)
    return {"name": name, "layer": LAYER_2D, "position": [x, 0, 0],
            "components": [comp, {"type": "PageContent"}], "children": children}


HOP_TIME = 0.45


def with_hops(c):
    """The script with the speaker hopping as each line starts, so the cast moves while it
    talks. A hop is instant: the script does not wait for it, so the chapter's timing is the
    authored one. The speaker is the actor on stage nearest the bubble's tail, unless it is
    still in an instant move of its own (a hop would cut it short)."""
    actors, bubbles = c["actors"], c["bubbles"]
    on = {n: not a[6] for n, a in actors.items()}
    pos = {n: (a[1], a[2]) for n, a in actors.items()}
    busy = {n: False for n in actors}
    out = []
    for ev in c["script"]:
        kind = ev[0]
        if kind == "BUBBLE":
            tip = bubbles[ev[1]][1]
            near = [n for n in actors if on[n] and not busy[n] and abs(pos[n][0] - tip[0]) < 3.0]
            if near:
                n = min(near, key=lambda k: abs(pos[k][0] - tip[0]))
                out.append(("JUMP", n, {"MovePos": [pos[n][0], pos[n][1], 0], "Duration": HOP_TIME, "IsInstant": True}))
        elif kind in ("START", "END", "MOVE", "JUMP", "SCALE", "ROTATE"):
            n, opts = ev[1], ev[2]
            if kind == "START":
                on[n] = True
            elif kind == "END":
                on[n] = actors[n][5] == "STOP"
            elif kind in ("MOVE", "JUMP"):
                pos[n] = tuple(opts["MovePos"][:2])
            busy[n] = kind in ("MOVE", "JUMP") and opts.get("IsInstant", False)
        out.append(ev)
    return out


def scripted(ev, actors, bubbles):
    kind = ev[0]
    if kind == "DELAY":
        return {"ScriptType": "DELAY", "Duration": ev[1]}
    if kind == "BUBBLE":
        return {"Target": ref("Scene/Bubbles/" + ev[1]), "ScriptType": "START"}
    name, opts = ev[1], ev[2]
    path = ("Scene/Misc/" if actors[name][6] else "Scene/Cast/") + name
    out = {"Target": ref(path), "ScriptType": kind}
    out.update(opts)
    return out


def chapter(k, c):
    art = "Art/story/" + c["art"] + "/"
    actors = c["actors"]
    misc, cast = [], []
    for name, (pic, x, y, order, st, et, hidden) in actors.items():
        o = sprite(name, ("Art/story/" if "/" in pic else art) + pic, (x, y, -0.2 - order * 0.01), order, LAYER_3D,
                   comps=[{"type": "ScriptedItem", "_startType": st, "_endType": et}])
        (misc if hidden else cast).append(o)
    props = [sprite("Prop_" + p[0], art + p[0], (p[1], p[2], -0.1 - p[3] * 0.01), p[3]) for p in c["props"]]
    bubbles = [bubble(n, b[4] if len(b) > 4 else "STORY", b[0], b[1], b[2], b[3] if len(b) > 3 else 0.7, at="Scene/Bubbles/" + n)
               for n, b in c["bubbles"].items()]
    # the scene goes on above and below the 16:9 picture, so it fills a phone screen; the capture
    # still frames the picture alone, and the surround goes when the chapter shrinks into the diary
    surround_y = 10.5 + SURROUND_H / 2 - 0.05
    scene = {"name": "Scene", "layer": LAYER_3D, "children": [
        {"name": "Surround", "layer": LAYER_3D, "children": [
            sprite("Sky", art + "sky", (0, surround_y, 1.02), -101),
            sprite("Ground", art + "ground", (0, -surround_y, 1.02), -101)]},
        sprite("Bg", art + "bg", (0, 0, 1), -100),
        {"name": "Props", "layer": LAYER_3D, "children": props},
        sprite("Model", "Art/story/photo", (MODEL_POS[0], MODEL_POS[1], -0.15), 11, LAYER_3D,
               {"material": "Stories/Materials/Photo"}, scale=[0.75, 0.75, 1]),
        {"name": "Cast", "layer": LAYER_3D, "children": cast},
        {"name": "Misc", "layer": LAYER_3D, "children": misc},
        {"name": "Bubbles", "layer": LAYER_3D, "children": bubbles},
    ]}
    flash = {"name": "Flash", "active": False, "layer": 5,
             "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 900},
                            {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False, "interactable": False}],
             "children": [{"name": "White", "layer": 5,
                           "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "Image", "color": "#FFFBF4", "raycastTarget": False}]}]}
    en, vi = c["diary"]
    left = page("PageLeft", 60, [
        sprite("PictureFrame", "Art/story/page_frame", (0, 3, 0.2), 18, LAYER_2D),
        sprite("Picture", art + "preview", (0, 3, 0), 20, LAYER_2D),
        # the goal sticker lies tilted and a little see-through, so it does not pass for a button
        {"name": "Sticker", "layer": LAYER_2D, "rotation": [0, 0, -14], "position": [5.2, -3.6, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "Art/story/icons/goal%02d" % k, "color": "#FFFFFFC8",
                         "order": 22}], "scale": [0.7, 0.7, 1]},
    ])
    right = page("PageRight", 78, [], (en, vi), ["Voices/en/diary_story%02d" % k, "Voices/vi/diary_story%02d" % k])
    events = [scripted(e, actors, c["bubbles"]) for e in with_hops(c)]
    root = {
        "name": "Story%d" % k,
        "components": [{
            "type": "StoryData",
            "_camera": ref("CaptureCamera", "Camera"),
            "_misc": ref("Scene/Misc"),
            "_flash": ref("Flash", "CanvasGroup"),
            "_model": ref("Scene/Model", "SpriteRenderer"),
            "_preview": ref("PageLeft/Picture", "SpriteRenderer"),
            "_layerSwitch": ref("Scene"),
            "_surround": ref("Scene/Surround"),
            "_diaryPages": [ref("PageLeft", "DiaryPage"), ref("PageRight", "DiaryPage")],
            "_scriptedEvent": events,
            "_wearableSets": c["sets"],
            "_iconGoal": "Art/story/icons/goal%02d" % k,
            "_textGoal": c["goal"][0],
            "_textGoalData": c["goal"],
        }],
        "children": [
            {"name": "CaptureCamera", "active": False, "position": [0, 0, -30],
             "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 10.5, "cullingMask": 1 << LAYER_3D,
                             "clearFlags": "SolidColor", "backgroundColor": "#FFFBF4", "nearClipPlane": 0.3,
                             "farClipPlane": 60}]},
            scene, flash, left, right,
        ],
    }
    return root


def select_title():
    """The heading above the cards, on a ribbon; the text is the interface table's, so it follows
    the language."""
    return {"name": "Title", "layer": 0, "position": [0, 21.5, -1], "children": [
        sprite("Ribbon", "Art/select/title", (0, 0, 0), 340, 0, scale=[0.95, 0.95, 1]),
        {"name": "Canvas", "layer": 0, "position": [0, 0.45, -0.01], "scale": [1 / 32.0, 1 / 32.0, 1],
         "components": [{"type": "RectTransform", "sizeDelta": [560, 96]},
                        {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 342}],
         "children": [{"name": "Text", "layer": 0,
                       "components": [{"type": "RectTransform", "sizeDelta": [560, 96]},
                                      {"type": "Text", "text": "Choose your doll!", "font": "Fonts/MainBold",
                                       "fontSize": 54, "alignment": "MiddleCenter", "color": "#FFFBF4",
                                       "resizeTextForBestFit": True, "resizeTextMinSize": 36,
                                       "resizeTextMaxSize": 54},
                                      {"type": "UITextLanguage", "_textId": 39, "_bold": True}]}]},
    ]}


def select_model():
    cards = []
    xs = [-6.0, 14.75, 35.5, 56.25]
    for i in range(4):
        cards.append({
            "name": "Card%d" % i, "position": [xs[i], 0, 0],
            "components": [{"type": "PaperTear", "_index": i, "_bg": ref("Card%d/Bg" % i),
                            "_animator": ref("Card%d" % i, "Animator")},
                           {"type": "BoxCollider", "size": [14, 24, 1]},
                           {"type": "Animator", "controller": "Stories/Anim/PaperTear"}],
            "children": [
                sprite("Bg", "Art/select/card", (0, 0, 0.5), -20, 0),
                {"name": "Doll", "template": "Dolls/doll%02d" % (i + 1), "position": [0, -0.6, 0]},
                # the wrap is drawn behind the doll, so its tear never runs across her
                sprite("WrapLeft", "Art/select/wrap_left", (0, 0, 0.4), -10, 0),
                sprite("WrapRight", "Art/select/wrap_right", (0, 0, 0.4), -10, 0),
                sprite("Gloss", "Art/select/wrap_gloss", (0, 0, -0.5), 300, 0),
                bubble("PickMe", "SELLECT", i + 1, (1.5, 11.8), (3.0, 15.2), 0.8, 0, 320, at="Card%d/PickMe" % i,
                       size=96),  # a short call, written big
            ],
        })
    return {
        "name": "SelectModel",
        "components": [{
            "type": "SelectModel",
            "_scriptedEvent": [{"Target": ref("Talk1"), "ScriptType": "START"}, {"Target": ref("Talk2"), "ScriptType": "START"}],
            "_listModel": [ref("Card%d" % i, "PaperTear") for i in range(4)],
            "_textPickme": [ref("Card%d/PickMe" % i, "ChatBox") for i in range(4)],
            "_swipeIcon": ref("SwipeIcon"),
            "_title": ref("Title"),
        }],
        "children": [sprite("Backdrop", "Art/select/bg", (2, 0, 3), -200, 0, scale=[1.25, 1.25, 1]), select_title()] + cards + [
            sprite("SwipeIcon", "Art/select/swipe", (10.5, 1.0, -1), 330, 0, active=False),
            bubble("Talk1", "SELLECT", 5, (1.5, 17.5), (4.0, 21.5), 0.9, 0, 320),
            bubble("Talk2", "SELLECT", 6, (1.5, 17.5), (4.0, 21.5), 0.9, 0, 320),
        ],
    }


TEAR = {
    "defaultState": "Idle",
    "clips": {
        "Idle": {"length": 0.1, "loop": True, "tracks": []},
        "PaperTear": {
            "length": 0.9, "loop": False,
            "events": [{"time": 0.9, "name": "OnCompleteTear"}],
            "tracks": [
                {"path": "WrapLeft", "property": "position.x", "interpolation": "smooth",
                 "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": -0.6}, {"time": 0.9, "value": -9}]},
                {"path": "WrapLeft", "property": "position.y", "interpolation": "smooth",
                 "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 0.4}, {"time": 0.9, "value": -16}]},
                {"path": "WrapLeft", "property": "rotation.z", "interpolation": "smooth",
                 "keys": [{"time": 0, "value": 0}, {"time": 0.9, "value": 28}]},
                {"path": "WrapLeft", "property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.9, "value": 0}]},
                {"path": "WrapRight", "property": "position.x", "interpolation": "smooth",
                 "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 0.6}, {"time": 0.9, "value": 9}]},
                {"path": "WrapRight", "property": "position.y", "interpolation": "smooth",
                 "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 0.2}, {"time": 0.9, "value": -18}]},
                {"path": "WrapRight", "property": "rotation.z", "interpolation": "smooth",
                 "keys": [{"time": 0, "value": 0}, {"time": 0.9, "value": -34}]},
                {"path": "WrapRight", "property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.9, "value": 0}]},
            ],
        },
    },
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "PaperTear", "clip": "PaperTear"}],
}


def localize(texts, voice_id, folder="Voices"):
    return {"type": "LocalizeSO", "_listLocalizeInfo": [
        {"TextData": texts[0], "AudioData": folder + "/en/" + voice_id},
        {"TextData": texts[1], "AudioData": folder + "/vi/" + voice_id}]}


# Who says a bubble's line: the player's doll for the lines over her, otherwise the friend (or
# pet) standing nearest the tail's tip once the script's moves are done. Their babble voices are
# in tools/sound/babble.py.
VOICED = ("bella", "lily", "kai", "nora", "grace", "mochi", "puppy", "duck")


def speakers(c):
    """{(family, line): speaker} for one chapter's bubbles."""
    at = {}
    for name, a in c["actors"].items():
        who = a[0].split("/")[-1].split("_")[0]
        if who in VOICED:
            at[name] = (who, a[1])
    for e in c["script"]:
        if e[0] in ("MOVE", "JUMP") and len(e) > 2 and e[1] in at and e[2].get("MovePos"):
            at[e[1]] = (at[e[1]][0], e[2]["MovePos"][0])
    out = {}
    for b in c["bubbles"].values():
        line, tip, family = b[0], b[1][0], b[4] if len(b) > 4 else "STORY"
        if abs(tip - (-6.2)) < 0.5 or not at:
            out[(family, line)] = "hero"
        else:
            out[(family, line)] = min(at.values(), key=lambda w: abs(w[1] - tip))[0]
    return out


def dump(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(obj, fh, ensure_ascii=False, indent=1)
        fh.write("\n")


def main():
    voices_path = os.path.join(REPO, "art", "voices", "lines.json")
    with open(voices_path, encoding="utf-8") as fh:
        voices = json.load(fh)
    # scripted bubbles babble in their speaker's voice (Babble/<lang>/<id>); the diary's
    # narration stays spoken (Voices/)
    babble = {"_comment": "Bubble line id -> speaker; baked to Babble/<lang>/<id>.ogg by tools/sound/bake_babble.sh. "
                          "Written by art/tools_story/templates.py."}
    for k, c in CHAPTERS.items():
        dump(os.path.join(ASSETS, "Stories", "Story%d.json" % k), chapter(k, c))
        who = speakers(c)
        for n, texts in c["lines"].items():
            vid = "story%02d_%02d" % (k, n)
            dump(os.path.join(ASSETS, "BoxChatLocalizeData", "Story", "Story%02d" % k, "Story%02d.json" % n),
                 localize(texts, vid, "Babble"))
            voices[vid] = {"en": texts[0], "vi": texts[1]}
            babble[vid] = who.get(("STORY", n), "hero")
        for (family, n), w in who.items():
            if family == "SCRIPTED_EVENT":
                babble["scripted_event%02d" % n] = w
        voices["diary_story%02d" % k] = {"en": " ".join(c["diary"][0]), "vi": " ".join(c["diary"][1])}
    for n, texts in SCRIPTED_EVENT_LINES.items():
        vid = "scripted_event%02d" % n
        dump(os.path.join(ASSETS, "BoxChatLocalizeData", "ScriptedEvent", "ScriptedEvent%02d.json" % n),
             localize(texts, vid, "Babble"))
        voices[vid] = {"en": texts[0], "vi": texts[1]}
        babble.setdefault(vid, "hero")
    for n, texts in SELECT_LINES.items():
        vid = "sellect%02d" % n
        dump(os.path.join(ASSETS, "BoxChatLocalizeData", "Sellect", "Sellect%02d.json" % n), localize(texts, vid, "Babble"))
        voices[vid] = {"en": texts[0], "vi": texts[1]}
        babble[vid] = "hero"
    with open(os.path.join(REPO, "art", "voices", "babble.json"), "w", encoding="utf-8") as fh:
        json.dump(babble, fh, ensure_ascii=False, indent=2)
        fh.write("\n")
    dump(os.path.join(ASSETS, "Stories", "SelectModel.json"), select_model())
    dump(os.path.join(ASSETS, "Stories", "Anim", "PaperTear.json"), TEAR)
    dump(os.path.join(ASSETS, "Stories", "Materials", "Photo.json"), {"shader": "S_Photo"})
    with open(voices_path, "w", encoding="utf-8") as fh:
        json.dump(voices, fh, ensure_ascii=False, indent=2)
        fh.write("\n")
