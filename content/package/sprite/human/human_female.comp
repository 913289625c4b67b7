{
	"rootIndex": 0,
	"parts": [
		{
			"name": "legs",
			"part": "(sprite/human/legs, spritemap)",
			"children": [
				1
			],
			"parentPivot": 0,
			"z": 0
		},
		{
			"name": "tors",
			"part": "(sprite/human/torso_female, spritemap)",
			"children": [
				2,
				3,
				4,
				9,
				10,
				12,
				13
			],
			"parentPivot": 0,
			"z": 1
		},
		{
			"name": "head",
			"part": "(sprite/human/head_female, spritemap)",
			"children": [
				8
			],
			"parentPivot": 0,
			"z": 3
		},
		{
			"name": "larm",
			"part": "(sprite/human/arm_back, spritemap)",
			"children": [
				7
			],
			"parentPivot": 1,
			"z": -3
		},
		{
			"name": "rarm",
			"part": "(sprite/human/arm_front, spritemap)",
			"children": [
				5,
				6,
				11
			],
			"parentPivot": 2,
			"z": 5
		},
		{
			"name": "rhan",
			"part": "(sprite/human/hand, spritemap)",
			"parentPivot": 0,
			"z": 7
		},
		{
			"name": "itmr",
			"parentPivot": 0,
			"z": 6
		},
		{
			"name": "itml",
			"parentPivot": 0,
			"z": -2
		},
		{
			"name": "hat",
			"parentPivot": 0,
			"z": 4
		},
		{
			"name": "cape",
			"parentPivot": 3,
			"z": -5
		},
		{
			"name": "capm",
			"parentPivot": 0,
			"z": 2
		},
		{
			"name": "swoo",
			"parentPivot": 0,
			"z": 9
		},
		{
			"name": "lshl",
			"parentPivot": 1,
			"z": -1
		},
		{
			"name": "rshl",
			"parentPivot": 2,
			"z": 8
		}
	]
}
